#!/usr/bin/env python3
"""Runs the commands the documents show, as they stand in the files.

Usage: docs.py --case NAME --build BUILD_DIR --source SOURCE_DIR
               --compiler CXX [--windows] [--emulator COMMAND...]
       docs.py --list [--windows]

Every line of a `sh` block and every `cmake` block of README.md,
CONTRIBUTING.md and bench/README.md belongs to one case below, which runs
or builds it, or to SKIPPED, with the reason; the case `every_command`
fails on any that belongs to none. Commands run with bash in a scratch copy
of the checkout (or in a caller's project beside it), with HOME in the
scratch folder so that `~` is too.
"""
import os
import re
import subprocess
import sys

import consumer
import harness
from harness import check, transcript

HERE = os.path.dirname(os.path.abspath(__file__))
DOCUMENTS = ("README.md", "CONTRIBUTING.md", "bench/README.md")

# Commands no test runs, each with the reason.
SKIPPED = {
    "bash scripts/test-all": "the whole suite, which runs this test itself",
    "bash bench/run": "the benchmarks' full run: minutes, and it rewrites bench/results/",
    "bash bench/run 10": "as bash bench/run, with more runs",
}

# The caller's program the README shows writes this.
APP_OUTPUT = b"21 and 114514\nok\n"


def blocks(source):
    """Every fenced block of the documents: (document, heading, language,
    text), in order."""
    found = []
    for document in DOCUMENTS:
        with open(os.path.join(source, document)) as text:
            heading, language, lines = "", None, []
            for line in text:
                if language is None and line.startswith("#"):
                    heading = line.strip("# \n")
                elif language is None and line.startswith("```"):
                    language, lines = line[3:].strip(), []
                elif language is not None and line.startswith("```"):
                    found.append((document, heading, language, "".join(lines)))
                    language = None
                elif language is not None:
                    lines.append(line)
    return found


def commands(source, document=None, heading=None):
    """The shell commands of the documents' `sh` blocks, one a line, in
    order; only those of one document's section when given."""
    return [line.strip() for doc, head, language, text in blocks(source)
            if language == "sh" and document in (None, doc) and heading in (None, head)
            for line in text.splitlines() if line.strip() and not line.startswith("#")]


def cmake_blocks(source):
    return [text for _, _, language, text in blocks(source) if language == "cmake"]


def cpp_blocks(source):
    return [text for _, _, language, text in blocks(source) if language == "cpp"]


def scratch_checkout(opts, tmp):
    """A copy of the checkout's files as they are now, at ~/src/oddrun, and
    the environment the commands run in."""
    home = os.path.join(tmp, "home")
    checkout = os.path.join(home, "src", "oddrun")
    harness.copy_checkout(opts.source, checkout)
    env = dict(os.environ, HOME=home, PYTHONDONTWRITEBYTECODE="1")
    env.pop("CTEST_INTERACTIVE_DEBUG_MODE", None)
    return checkout, env


def shell(command, cwd, env, **kwargs):
    """Runs one documented command with bash; fails the case if it fails."""
    result = subprocess.run(["bash", "-c", command], cwd=cwd, env=env, capture_output=True,
                            stdin=subprocess.DEVNULL, **kwargs)
    out = result.stdout if isinstance(result.stdout, str) else result.stdout.decode(errors="replace")
    err = result.stderr if isinstance(result.stderr, str) else result.stderr.decode(errors="replace")
    failed = [line for line in out.splitlines() if "***" in line or "(Failed)" in line]
    check(result.returncode == 0, f"{command!r} exited {result.returncode}:\n"
                                  f"{chr(10).join(failed)}\n{out[-3000:]}{err[-2000:]}")
    return result


def only(found, what):
    check(len(found) == 1, f"the documents show {len(found)} {what}: {found}")
    return found[0]


def quick_start_case(opts, tmp):
    """README's run command in a fresh checkout, its stdout a pipe: the
    exact transcript; then README's install into ~/.local."""
    checkout, env = scratch_checkout(opts, tmp)
    run_command = only([c for c in commands(opts.source, "README.md", "Quick start")
                        if c not in SKIPPED], "run commands in the quick start")
    result = shell(run_command, checkout, env)
    check(result.stdout.endswith(transcript(b"\n")),
          f"{run_command!r} ended with {result.stdout[-200:]!r}")
    install = only(commands(opts.source, "README.md", "Install")[:1], "install commands")
    shell(install, checkout, env)
    check(os.path.isfile(os.path.join(env["HOME"], ".local", "bin", "oddrun")),
          f"{install!r} put no oddrun in ~/.local/bin")
    return f"{run_command!r} wrote the transcript; {install!r} installed it"


def packages_case(opts, tmp):
    """README's package commands in a fresh checkout: the deb workflow,
    then its apt-get line, run by dpkg into a scratch root (a full install
    needs the machine's own root): both packages' files land."""
    checkout, env = scratch_checkout(opts, tmp)
    workflow, apt = commands(opts.source, "README.md", "Install")[1:3]
    shell(workflow, checkout, env)
    check(apt.startswith("apt-get install "), f"the install line is {apt!r}")
    root = os.path.join(tmp, "root")
    os.makedirs(os.path.join(root, "var", "lib", "dpkg", "updates"))
    open(os.path.join(root, "var", "lib", "dpkg", "status"), "w").close()
    dpkg = (f"dpkg --root={root} --force-not-root --force-depends --force-script-chrootless "
            f"--log=/dev/null --install")
    shell(apt.replace("apt-get install", dpkg, 1), checkout, env)
    for path in ("usr/bin/oddrun", "usr/include/oddrun/console/console.h",
                 "usr/include/oddrun/util/util.h"):
        check(os.path.isfile(os.path.join(root, path)), f"{apt!r} installed no /{path}")
    return f"{workflow!r}, then {apt!r} through dpkg --root: both packages installed"


def caller_project(tmp, name, cmake_text, app):
    """A caller's project: app.cc and a CMakeLists.txt of the block, after
    the lines a project starts with when the block has none of its own."""
    project = os.path.join(tmp, name)
    os.makedirs(project)
    prelude = "" if "cmake_minimum_required" in cmake_text else (
        "cmake_minimum_required(VERSION 3.25)\nproject(app LANGUAGES CXX)\n"
        "add_executable(app app.cc)\n")
    with open(os.path.join(project, "CMakeLists.txt"), "w") as lists:
        lists.write(prelude + cmake_text)
    with open(os.path.join(project, "app.cc"), "w") as source:
        source.write(app)
    return project


def build_and_run(opts, project, env, *settings):
    build = os.path.join(project, "build")
    shell(" ".join(["cmake", "-S", project, "-B", build, "-G", "Ninja",
                    f"-DCMAKE_CXX_COMPILER={opts.compiler}", *settings]), project, env)
    shell(f"cmake --build {build}", project, env)
    return run_app(opts, os.path.join(build, "app"))


def run_app(opts, program):
    result = subprocess.run([*opts.emulator, program], capture_output=True)
    expected = APP_OUTPUT.replace(b"\n", b"\r\n") if opts.windows else APP_OUTPUT
    check(result.returncode == 0 and result.stdout == expected,
          f"the README's program wrote {result.stdout!r} (exit {result.returncode}), not {expected!r}")


def use_from_cpp_case(opts, tmp):
    """README's program and each of its CMake blocks, built as a caller's
    project: find_package against an install of this build,
    add_subdirectory of the checkout at third_party/oddrun, FetchContent of
    a git repository of it; then its pkg-config line. Each program writes
    what the program's comment says."""
    app = only(cpp_blocks(opts.source), "C++ programs")
    prefix = os.path.join(tmp, "prefix")
    env = dict(os.environ, HOME=os.path.join(tmp, "home"))
    shell(f"cmake --install {opts.build} --prefix {prefix} --component oddrun_development",
          tmp, env)
    repo = consumer.snapshot_repository(opts, tmp)
    built = []
    for number, text in enumerate(cmake_blocks(opts.source)):
        project = caller_project(tmp, f"caller-{number}", text.replace("<url>", f"file://{repo}")
                                 .replace("<tag>", "main"), app)
        if "third_party/oddrun" in text:
            os.makedirs(os.path.join(project, "third_party"))
            os.symlink(opts.source, os.path.join(project, "third_party", "oddrun"))
        build_and_run(opts, project, env, f"-DCMAKE_PREFIX_PATH={prefix}")
        built.append(text.splitlines()[0] if "find_package" not in text else "find_package")
    pkg_config = only([c for c in commands(opts.source, "README.md", "Use from C++")
                       if "pkg-config" in c], "pkg-config lines")
    libdir = [d for d, _, names in os.walk(prefix) if "oddrun.pc" in names][0]
    project = caller_project(tmp, "pkg-config", "", app)
    shell(pkg_config, project, dict(env, PKG_CONFIG_PATH=libdir))
    run_app(opts, os.path.join(project, "a.out"))
    return f"{len(built)} CMake blocks built and run ({'; '.join(built)}); {pkg_config!r} too"


def windows_case(opts, tmp):
    """README's Windows commands in a fresh checkout: the zip workflow and
    its checksum; then its cross-build of a caller's project against the
    Windows install, which runs under Wine."""
    checkout, env = scratch_checkout(opts, tmp)
    for command in commands(opts.source, "README.md", "Windows"):
        shell(command, checkout, env)
    app = only(cpp_blocks(opts.source), "C++ programs")
    package_block = [t for t in cmake_blocks(opts.source) if "find_package" in t][0]
    project = caller_project(tmp, "caller", package_block, app)
    cross = [c for c in commands(opts.source, "README.md", "Use from C++") if "pkg-config" not in c]
    check(len(cross) == 3, f"the cross-build lines are {cross}")
    for command in cross:
        shell(command, project, env)
    run_app(opts, os.path.join(project, "build-windows", "app.exe"))
    return f"the .zip and its checksum; the caller cross-built with {cross[1]!r}, run under Wine"


def contributing_case(opts, tmp):
    """CONTRIBUTING.md's commands in a fresh checkout, in order: the
    set-up check, the lists of cases, the fast loop, one test by name, one
    GoogleTest case, a label's list; then bench/README.md's pacing run."""
    checkout, env = scratch_checkout(opts, tmp)
    ran = []
    shown = commands(opts.source, "CONTRIBUTING.md") + commands(opts.source, "bench/README.md")
    for command in (c for c in shown if c not in SKIPPED):
        shell(command, checkout, env)
        ran.append(command)
    return f"{len(ran)} commands ran: {ran}"


def every_command_case(opts, tmp):
    """Every command and CMake block of the documents belongs to a case
    that runs it, or to SKIPPED with a reason, and SKIPPED names only
    commands the documents show; CONTRIBUTING.md names every option and
    cache setting of CMakeLists.txt, and no other."""
    claimed = set()
    claimed.update(commands(opts.source, "README.md", "Quick start"))
    claimed.update(commands(opts.source, "README.md", "Install"))
    claimed.update(commands(opts.source, "README.md", "Windows"))
    claimed.update(commands(opts.source, "README.md", "Use from C++"))
    claimed.update(commands(opts.source, "CONTRIBUTING.md"))
    claimed.update(commands(opts.source, "bench/README.md"))
    shown = commands(opts.source)
    problems = [f"{c!r} is run by no case" for c in shown if c not in claimed]
    problems += [f"SKIPPED names {c!r}, which no document shows" for c in SKIPPED if c not in shown]
    for _, heading, language, _ in blocks(opts.source):
        if language == "cmake" and heading != "Use from C++":
            problems.append(f"a CMake block under {heading!r} is built by no case")
        if language not in ("sh", "cmake", "cpp"):
            problems.append(f"a block of {language or 'no language'!r} under {heading!r}")
    with open(os.path.join(opts.source, "CMakeLists.txt")) as lists:
        text = lists.read()
    block = text[text.index("# Every option and setting"):text.index("# The project's own builds")]
    declared = set(re.findall(r"(?:option|set)\((ODDRUN_[A-Z_]+)", block))
    with open(os.path.join(opts.source, "CONTRIBUTING.md")) as guide:
        named = set(re.findall(r"`(ODDRUN_[A-Z_]+)`", guide.read())) - {"ODDRUN_RELEASE_DATE"}
    problems += [f"CONTRIBUTING.md does not name {o}" for o in sorted(declared - named)]
    problems += [f"CONTRIBUTING.md names {o}, which CMakeLists.txt does not declare"
                 for o in sorted(named - declared)]
    check(not problems, "; ".join(problems))
    skipped = "; ".join(f"{c!r}: {why}" for c, why in SKIPPED.items())
    return f"{len(shown)} commands, {len(cmake_blocks(opts.source))} CMake blocks; skipped: {skipped}"


Case = harness.Case
CASES = {
    "every_command": Case(check=every_command_case, label="unit"),
    "quick_start": Case(check=quick_start_case, where="posix", label="slow"),
    "packages": Case(check=packages_case, where="posix", label="package"),
    "use_from_cpp": Case(check=use_from_cpp_case, where="posix", label="package"),
    "contributing": Case(check=contributing_case, where="posix", label="slow"),
    "windows": Case(check=windows_case, where="windows", label="package"),
}


if __name__ == "__main__":
    sys.exit(harness.main(
        harness.in_temporary_folders(CASES),
        __doc__, harness.BUILD_OPTIONS))
