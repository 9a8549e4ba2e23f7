#!/usr/bin/env python3
"""Runs the commands the documents show, as they stand in the files.

Usage: docs.py --case NAME --build BUILD_DIR --source SOURCE_DIR
               --compiler CXX [--windows] [--emulator COMMAND...]
       docs.py --list [--windows] [--shared]

Every command of a `sh` block of README.md, CONTRIBUTING.md and
bench/README.md is run by one case, here or in tests/consumer.py
(documents.README_COMMANDS says which), or named in SKIPPED with the reason;
the README's program and CMake blocks are tests/caller/'s files, which
tests/consumer.py builds every way. The case `every_command` (label unit)
checks all of that without running anything. The others start from
scratch (label docs, a suite of their own): they run the commands with
bash in a copy of the checkout, with HOME in the scratch folder so that
`~` is too.
"""
import glob
import io
import os
import re
import sys
import tokenize
import zipfile

import documents
import harness
from documents import command, commands
from harness import check, shell, transcript

HERE = os.path.dirname(os.path.abspath(__file__))
CALLER = os.path.join(HERE, "caller")

# Commands no test runs, each with the reason.
SKIPPED = {
    "bash scripts/test-all": "the whole suite, which runs this test itself",
    "bash scripts/reproducible": "the reproducible suite of bash scripts/test-all",
    "bash scripts/fresh-root": "bash scripts/test-all in a fresh Debian root: longer than a suite",
    "bash scripts/fresh-root --arch i386": "as bash scripts/fresh-root, in an i386 root",
    "bash bench/run": "the benchmarks' full run: minutes, and it rewrites bench/results/",
    "bash bench/run 10": "as bash bench/run, with more runs",
}
# The caller's CMake files, whose lines the README's CMake blocks are.
CALLER_CMAKE = ("CMakeLists.txt", os.path.join("lib", "callerConfig.cmake"))
# The placeholders of the README's FetchContent line, as the caller's
# CMakeLists.txt fills them.
PLACEHOLDERS = {"<url>": "${CALLER_ODDRUN_GIT}", "<commit>": "${CALLER_ODDRUN_COMMIT}"}


def scratch_checkout(opts, tmp):
    """A copy of the checkout's files as they are now, at ~/src/oddrun, and
    the environment the commands run in."""
    home = os.path.join(tmp, "home")
    checkout = os.path.join(home, "src", "oddrun")
    harness.copy_checkout(opts.source, checkout)
    env = dict(os.environ, HOME=home, PYTHONDONTWRITEBYTECODE="1")
    env.pop("CTEST_INTERACTIVE_DEBUG_MODE", None)
    return checkout, env


def readme(opts, name):
    return command(opts.source, documents.README_COMMANDS[name])


def quick_start_case(opts, tmp):
    """README's run command in a fresh checkout, its stdout a pipe: the
    exact transcript; then README's install into ~/.local."""
    checkout, env = scratch_checkout(opts, tmp)
    run_command = readme(opts, "run")
    result = shell(run_command, checkout, env)
    check(result.stdout.endswith(transcript(b"\n")),
          f"{run_command!r} ended with {result.stdout[-200:]!r}")
    install = readme(opts, "install-local")
    shell(install, checkout, env)
    check(os.path.isfile(os.path.join(env["HOME"], ".local", "bin", "oddrun")),
          f"{install!r} put no oddrun in ~/.local/bin")
    return f"{run_command!r} wrote the transcript; {install!r} installed it"


def windows_zip_case(opts, tmp):
    """README's Windows commands in a fresh checkout: the zip workflow, then
    its checksum line. Then the folder turned shared and built, and the zip
    workflow again: it makes the one-file .zip once more, its oddrun.exe
    importing no DLL but the system's."""
    checkout, env = scratch_checkout(opts, tmp)
    ran = [readme(opts, "zip"), readme(opts, "zip-checksum")]
    for line in ran:
        shell(line, checkout, env)
    shell("cmake --preset windows -DBUILD_SHARED_LIBS=ON && cmake --build build/windows",
          checkout, env)
    shell(ran[0], checkout, env)
    archive, = glob.glob(os.path.join(checkout, "build", "windows", "*.zip"))
    with zipfile.ZipFile(archive) as z:
        exe, = [n for n in z.namelist() if n.endswith(".exe")]
        with open(os.path.join(tmp, "oddrun.exe"), "wb") as member:
            member.write(z.read(exe))
    dlls = sorted(harness.imported_dlls(os.path.join(tmp, "oddrun.exe")))
    check(dlls == ["kernel32.dll", "msvcrt.dll", "winmm.dll"],
          f"after a shared build in the folder, the .zip's oddrun.exe imports {dlls}")
    return f"ran {ran}; turned shared and zipped again, oddrun.exe imports {', '.join(dlls)}"


def contributing_case(opts, tmp):
    """CONTRIBUTING.md's commands in a fresh checkout, in order: the
    set-up check, the lists of cases, the fast loop, one test by name, one
    GoogleTest case, a label's list; then bench/README.md's pacing run.
    No listing shows the placeholder of a GoogleTest program not yet
    built."""
    checkout, env = scratch_checkout(opts, tmp)
    ran = []
    shown = commands(opts.source, "CONTRIBUTING.md") + commands(opts.source, "bench/README.md")
    for line in (c for c in shown if c not in SKIPPED):
        said = shell(line, checkout, env, text=True).stdout
        # A listing shows every case: no GoogleTest program unbuilt.
        check("_NOT_BUILT" not in said, f"{line!r} listed placeholders of unbuilt programs")
        ran.append(line)
    return f"{len(ran)} commands ran: {ran}"


# The files that may state the version: CMakeLists.txt's project(VERSION),
# the changelog's entry for it (checked against it when configuring), and
# the benchmarks' recorded figures.
VERSION_STATED = ("CMakeLists.txt", "doc/changelog.in", "bench/results/")


def version_copies(opts):
    """The project's files other than VERSION_STATED that hold the version."""
    found = []
    for folder, subfolders, names in os.walk(opts.source):
        subfolders[:] = [d for d in subfolders if d not in (".git", "build")]
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), opts.source)
            if not path.startswith(VERSION_STATED):
                with open(os.path.join(folder, name), "rb") as text:
                    if opts.version.encode() in text.read():
                        found.append(path)
    return found


def every_command_case(opts, tmp):
    """Every command of README.md is one that a case runs
    (documents.README_COMMANDS), and exactly one, or in SKIPPED with a
    reason; CONTRIBUTING.md's and bench/README.md's are run by
    docs.contributing, but those in SKIPPED; SKIPPED names only commands the
    documents show. The README's program is tests/caller/app.cc, and each
    line of its CMake blocks a line of the caller's CMake files, so that
    the caller's builds build them. CONTRIBUTING.md names every option and
    cache setting CMakeLists.txt declares, and no other. No file but
    VERSION_STATED states the version."""
    problems = []
    for line in commands(opts.source, "README.md"):
        kinds = [k for k, pattern in documents.README_COMMANDS.items() if re.match(pattern, line)]
        if len(kinds) != 1:
            problems.append(f"README.md's {line!r} is {kinds or 'run by no case'}")
    shown = commands(opts.source)
    problems += [f"SKIPPED names {c!r}, which no document shows" for c in SKIPPED if c not in shown]
    with open(os.path.join(CALLER, "app.cc")) as source:
        app = source.read()
    caller_lines = set()
    for name in CALLER_CMAKE:
        with open(os.path.join(CALLER, name)) as lists:
            caller_lines |= {line.strip() for line in lists}
    for document, heading, language, text in documents.blocks(opts.source):
        where = f"{document}, {heading!r}"
        if language == "cpp" and text != app:
            problems.append(f"the program under {where} is not tests/caller/app.cc")
        elif language == "cmake":
            for line in filter(None, (line.strip() for line in text.splitlines())):
                for placeholder, value in PLACEHOLDERS.items():
                    line = line.replace(placeholder, value)
                if line not in caller_lines:
                    problems.append(f"{line!r} under {where} is in none of tests/caller's "
                                    f"{', '.join(CALLER_CMAKE)}")
        elif language not in ("sh", "cpp", "cmake"):
            problems.append(f"a block of {language or 'no language'!r} under {where}")
    # The project's options, and the settings of the toolchain files.
    text = ""
    for lists in ["CMakeLists.txt"] + sorted(glob.glob(os.path.join(opts.source, "cmake", "*.cmake"))):
        with open(os.path.join(opts.source, lists)) as declarations:
            text += declarations.read()
    declared = set(re.findall(r"\boption\(\s*(ODDRUN_[A-Z_]+)", text))
    declared |= set(re.findall(r"\bset\(\s*(ODDRUN_[A-Z_]+)\b[^)]*\bCACHE\b", text))
    with open(os.path.join(opts.source, "CONTRIBUTING.md")) as guide:
        named = set(re.findall(r"`(ODDRUN_[A-Z_]+)`", guide.read()))
    problems += [f"CONTRIBUTING.md does not name {o}" for o in sorted(declared - named)]
    problems += [f"CONTRIBUTING.md names {o}, which neither CMakeLists.txt nor cmake/ declares"
                 for o in sorted(named - set(re.findall(r"\bODDRUN_[A-Z_]+\b", text)))]
    problems += [f"{name} states the version {opts.version}; generate it from project(VERSION)"
                 for name in version_copies(opts)]
    check(not problems, "; ".join(problems))
    skipped = "; ".join(f"{c!r}: {why}" for c, why in SKIPPED.items())
    return f"{len(shown)} commands, {len(declared)} settings; skipped: {skipped}"


Case = harness.Case
# The families of the project's own tests, as their names begin: each
# script's (its CASES, registered as <family>.<case> by oddrun_script_tests
# in tests/CMakeLists.txt, whose calls name them; script_families), those
# tests/ and fuzz/ register with add_test, and the GoogleTest suites of
# tests/*.cc.
NOT_A_CASE = re.compile(r"\.(py|cc|h|md|txt|cmake|in|json|sh|abi|names|suppr|deb|zip|exe|dll|so|a)$")


def script_families(source):
    """The families tests/CMakeLists.txt registers a script's cases under:
    the PREFIX of each oddrun_script_tests call, which is the script's
    module name."""
    with open(os.path.join(source, "tests", "CMakeLists.txt")) as text:
        found = re.findall(r"^\s*oddrun_script_tests\(\S+ (\w+) ", text.read(), re.M)
    check(found, "tests/CMakeLists.txt registers no script's cases")
    return sorted(set(found))


def registered_cases(source):
    """Every test name some build registers, as a set of names and a list
    of patterns (a name that CMake builds from a variable)."""
    names, patterns = set(), []
    sys.path.insert(0, HERE)
    for family in script_families(source):
        module = __import__(family)
        names |= {f"{family}.{case}" for case in module.CASES}
    for lists in ("tests/CMakeLists.txt", "fuzz/CMakeLists.txt"):
        with open(os.path.join(source, lists)) as text:
            for name in re.findall(r"add_test\(NAME (\S+)", text.read()):
                if "${" in name and not re.fullmatch(r"(\$\{[^}]*\}\.?)+", name):
                    patterns.append(re.compile(
                        "".join("[^ ]+" if part.startswith("${") else re.escape(part)
                                for part in re.split(r"(\$\{[^}]*\})", name)) + "$"))
                elif "${" not in name:
                    names.add(name)
    suites = set()
    for test_file in glob.glob(os.path.join(source, "tests", "*.cc")):
        with open(test_file) as text:
            for suite, case in re.findall(r"^TEST(?:_F)?\((\w+), (\w+)\)", text.read(), re.M):
                names.add(f"{suite}.{case}")
                suites.add(suite)
    return names, patterns, suites


def prose_of_python(content):
    """A Python source with everything but its comments and string literals
    blanked, line for line."""
    kept = [""] * (content.count("\n") + 1)
    for token in tokenize.generate_tokens(io.StringIO(content).readline):
        if token.type in (tokenize.COMMENT, tokenize.STRING):
            text = token.string
            if re.match(r"[rRbB]*[fF]", text):  # an f-string's fields are code
                text = re.sub(r"\{[^{}]*\}", "", text)
            for offset, line in enumerate(text.split("\n")):
                kept[token.start[0] - 1 + offset] += " " + line
    return "\n".join(kept)


def project_files(source):
    """The files of the checkout (or of a copy of it, which has no git),
    relative to it: all but the build folders' (build/) and hidden ones."""
    found = []
    for folder, folders, names in os.walk(source):
        folders[:] = [f for f in folders if not f.startswith(".")
                      and not (folder == source and f == "build")]
        found += [os.path.relpath(os.path.join(folder, n), source) for n in names
                  if not n.startswith(".")]
    return sorted(found)


def case_names_case(opts, tmp):
    """Every test named in the project's documents and comments (a script's
    family.case, a test tests/CMakeLists.txt registers, a GoogleTest
    Suite.Case) is one that some build registers, so that no rule points to
    a case that no longer checks it."""
    names, patterns, suites = registered_cases(opts.source)
    families = set(script_families(opts.source)) | {name.split(".")[0] for name in names} - suites
    mention = re.compile(r"(?<![\w/.-])((?:" + "|".join(sorted(map(re.escape, families | suites)))
                         + r")\.[A-Za-z_][A-Za-z0-9_]*)(?![\w(])")
    unknown, seen = [], 0
    for name in project_files(opts.source):
        path = os.path.join(opts.source, name)
        if name.startswith(("bench/results/", "fuzz/seeds/")):
            continue
        try:
            with open(path, encoding="utf-8") as text:
                content = text.read()
        except UnicodeDecodeError:
            continue
        if name.endswith(".py"):  # its comments and texts, not its code
            content = prose_of_python(content)
        for found in mention.finditer(content):
            token = found.group(1)
            if NOT_A_CASE.search(token):
                continue
            seen += 1
            if token not in names and not any(p.match(token) for p in patterns):
                line = content.count("\n", 0, found.start()) + 1
                unknown.append(f"{name}:{line}: {token}")
    check(not unknown, f"names of no registered test: {unknown}")
    return f"{seen} mentions of tests, each a registered one"


def suite_table_case(opts, tmp):
    """CONTRIBUTING.md's table of suites names scripts/test-all's suites, in
    the order it reports them: each `suite NAME`, and the ones it starts in
    the background (one for each architecture a preset cross-builds for)
    where it reports those."""
    with open(os.path.join(opts.source, "scripts", "test-all"), encoding="utf-8") as script:
        lines = script.read().splitlines()
    with open(os.path.join(opts.source, "CMakePresets.json"), encoding="utf-8") as presets:
        architectures = re.findall(r'"ODDRUN_DEBIAN_ARCH": *"([^"]+)"', presets.read())
    reported = []
    for line in lines:
        if re.match(r"\s*background=\(", line):
            background = re.findall(r'"\$\{emulated\[@\]%% \*\}"|\b[a-z][\w-]*\b',
                                    line.split("(", 1)[1].rstrip(")"))
        elif re.match(r'\s*for name in "\$\{background\[@\]\}"', line):
            for token in background:
                reported += architectures if token.startswith('"') else [token]
        else:
            found = re.match(r"\s*suite (?:--cross )?([\w-]+) ", line)
            reported += [found.group(1)] if found else []
    with open(os.path.join(opts.source, "CONTRIBUTING.md"), encoding="utf-8") as doc:
        block = re.search(r"^\| suite \| runs \| checks \|\n\|[-|]+\|\n((?:\|.*\n)+)", doc.read(),
                          re.M)
    check(block is not None, "CONTRIBUTING.md has no table of suites")
    table = [name for row in block.group(1).splitlines()
             for name in row.split("|")[1].strip().split(", ")]
    check(len(set(architectures)) > 0 and len(reported) > len(architectures),
          f"scripts/test-all's suites not found: {reported}")
    check(table == reported, f"CONTRIBUTING.md's suites {table}, scripts/test-all's {reported}")
    return f"{len(table)} suites, in scripts/test-all's order"


CASES = {
    "suite_table": Case(check=suite_table_case, label="unit", forms="static"),
    "every_command": Case(check=every_command_case, label="unit", forms="static"),
    "case_names": Case(check=case_names_case, label="unit", forms="static"),
    "quick_start": Case(check=quick_start_case, where="posix", label="docs", forms="static"),
    "windows_zip": Case(check=windows_zip_case, where="posix", label="docs", forms="static"),
    "contributing": Case(check=contributing_case, where="posix", label="docs", forms="static"),
}


if __name__ == "__main__":
    sys.exit(harness.main(
        harness.in_temporary_folders(CASES),
        __doc__, harness.BUILD_OPTIONS))
