#!/usr/bin/env python3
"""Builds of a caller's project against the library, each way a caller
reaches it configured and built by exactly one case, and what the caller's
programs then do.

Usage: consumer.py --case NAME --build BUILD_DIR --source SOURCE_DIR
                   --compiler CXX --version VERSION [--cxx-flags FLAGS]
                   [--windows] [--emulator COMMAND...]
       consumer.py --list [--windows] [--shared] [--from-source-only]

The caller is tests/caller/, the project README.md shows, built in a copy
of its own (its own console/console.h and util/util.h on its include
path), at C++17 and at C++20 where a case says so. --from-source-only lists
only the cases that build the library from its sources, for builds whose
standard library differs from the one an installed archive was made with
(libc++).
"""
import argparse
import json
import glob
import os
import re
import shutil
import sys

import documents
import harness
from harness import Skipped, capture, check, need, step

HERE = os.path.dirname(os.path.abspath(__file__))
CALLER = os.path.join(HERE, "caller")
STANDARDS = ("17", "20")

# What each of the caller's programs writes, with "\n" line ends.
OUTPUT = {
    "app": b"21 and 114514\nok\n",
    "example": b"typed out\ntext -7 c True\n114514\n120\n",
    "caller": b"the caller's console\n114514 120 42\n",
    "early": b"early ab\nmain\n",
    "captured": b"captured: into mine\n",
}


def program_file(opts, build, name):
    return os.path.join(build, name + (".exe" if opts.windows else ""))


def flag_settings(opts):
    if not opts.cxx_flags:
        return []
    return [f"-DCMAKE_CXX_FLAGS={opts.cxx_flags}"]


def caller_copy(opts, tmp, with_checkout=False):
    """A copy of tests/caller/ in tmp, with a copy of the checkout at
    third_party/oddrun when asked; returns its folder."""
    project = os.path.join(tmp, "caller")
    shutil.copytree(CALLER, project)
    if with_checkout:
        harness.copy_checkout(opts.source, os.path.join(project, "third_party", "oddrun"))
    return project


def configure_caller(opts, project, name, standard, *settings):
    """Configures the caller's project in a folder of its own beside it at
    the given C++ standard; returns the result and the folder."""
    build = os.path.join(os.path.dirname(project), name)
    shared = ["-DBUILD_SHARED_LIBS=ON"] if opts.shared else []
    result = capture("cmake", "-S", project, "-B", build, "-G", "Ninja",
                     f"-DCMAKE_CXX_COMPILER={opts.compiler}", "-DCMAKE_BUILD_TYPE=Release",
                     f"-DCMAKE_CXX_STANDARD={standard}", *shared, *flag_settings(opts),
                     *settings)
    return result, build


def build_caller(opts, project, name, standard, *settings):
    """Configures and builds the caller's project; returns the folder."""
    result, build = configure_caller(opts, project, name, standard, *settings)
    check(result.returncode == 0, f"configuring the caller failed:\n{result.stdout[-3000:]}"
                                  f"{result.stderr[-3000:]}")
    step("cmake", "--build", build)
    return build


def expect_output(opts, program, expected, env=None):
    result = capture(*opts.emulator, program, text=False, env=env)
    if opts.windows:
        expected = expected.replace(b"\n", b"\r\n")
    name = os.path.basename(program)
    check(result.returncode == 0, f"{name} exited {result.returncode}: {result.stderr!r}")
    check(result.stdout == expected, f"{name} wrote {result.stdout!r}, not {expected!r}")


def expect_programs(opts, build):
    """Each program writes what it should; the version program, the version
    of the build or install it was compiled against."""
    for name, output in OUTPUT.items():
        expect_output(opts, program_file(opts, build, name), output)
    expect_output(opts, program_file(opts, build, "version"), f"oddrun {opts.version}\n".encode())


def install_development(opts, tmp):
    """A fresh install of the library's package (and of the shared library
    itself, from a shared build); returns its prefix."""
    prefix = os.path.join(tmp, "prefix")
    for component in ("oddrun_development",) + (("oddrun_runtime",) if opts.shared else ()):
        step("cmake", "--install", opts.build, "--prefix", prefix, "--component", component)
    found = [folder for folder, _, names in os.walk(prefix) if "oddrunConfig.cmake" in names]
    check(len(found) == 1, f"oddrunConfig.cmake installed {len(found)} times")
    return prefix


# What the README says to add to pkg-config's flags when the library is
# shared and in a prefix of one's own, so that the program finds it.
RUN_PATH_FLAG = "-Wl,-rpath,$(pkg-config --variable=libdir oddrun)"


def each_standard(build_and_check):
    """Runs build_and_check(standard) at C++17 and C++20."""
    return "; ".join(f"C++{standard}: {build_and_check(standard)}" for standard in STANDARDS)


def compile_commands(build):
    with open(os.path.join(build, "compile_commands.json")) as listing:
        return json.load(listing)


def flag_problems(opts, build, standard, oddrun_tree):
    """What oddrun added to the compile and link lines of a caller's build
    that the caller did not ask for: warnings, -Werror, hardening or prefix
    maps on any file or link, another language level on any file, and, on
    the caller's own files, a folder of oddrun's sources (`oddrun_tree`, as
    the caller's build sees them, or the checkout) on the include path."""
    problems = []
    unwanted = ("-W", "-fstack-protector", "-fstack-clash", "-D_FORTIFY_SOURCE", "-ffile-prefix-map")
    trees = {os.path.realpath(oddrun_tree), os.path.realpath(opts.source)}
    # The test fixtures, callers' files among them, lie in the build folder,
    # which lies in the checkout: a file there is oddrun's only in the tree
    # the caller's build compiles.
    fixtures = os.path.realpath(opts.build) + os.sep

    def tree_of(path):
        if path.startswith(os.path.realpath(oddrun_tree) + os.sep):
            return os.path.realpath(oddrun_tree)
        if path.startswith(os.path.realpath(opts.source) + os.sep) and not path.startswith(fixtures):
            return os.path.realpath(opts.source)
        return None
    for entry in compile_commands(build):
        words = entry["command"].split()
        path = os.path.realpath(entry["file"])
        tree = tree_of(path)
        name = f"oddrun's {os.path.relpath(path, tree)}" if tree else os.path.basename(path)
        added = [w for w in words if w.startswith(unwanted) and w not in opts.cxx_flags.split()]
        if added:
            problems.append(f"{name} is compiled with {added}")
        if tree is None:
            paths = [(w[2:] if w.startswith("-I") else "") or words[i + 1]
                     for i, w in enumerate(words) if w.startswith(("-I", "-isystem"))]
            shown = [p for p in map(os.path.realpath, paths)
                     if p in trees or tree_of(p) is not None]
            if shown:
                problems.append(f"{name} has oddrun's source tree on its include path: {shown}")
        levels = [w for w in words if w.startswith("-std=")]
        if levels != [f"-std=c++{standard}"]:
            problems.append(f"{name} is compiled with {levels}, not -std=c++{standard}")
    with open(os.path.join(build, "build.ninja")) as ninja:
        links = [line.strip() for line in ninja if line.strip().startswith(("LINK_FLAGS", "LINK_PATH"))]
    for line in links:
        if any(flag in line for flag in ("-Wl,-z", "-fstack-protector", "-ffile-prefix-map")):
            problems.append(f"a link line has {line}")
    return problems


def package_builds(opts):
    """The package fixture: its prefix, the caller's project, and the
    caller's build at each standard."""
    folder = harness.fixture_folder(opts, "package")
    project = os.path.join(folder, "caller")
    return (os.path.join(folder, "prefix"), project,
            {standard: os.path.join(folder, f"c++{standard}") for standard in STANDARDS})


# What find_package itself leaves in the caller's scope for a package
# oddrun (CMake's find_package documentation); the package file adds none.
FIND_PACKAGE_RESULTS = re.compile(
    r"oddrun_(FOUND|DIR|CONFIG|CONSIDERED_CONFIGS|CONSIDERED_VERSIONS"
    r"|VERSION(_MAJOR|_MINOR|_PATCH|_TWEAK|_COUNT)?|(static|shared)_FOUND)$")


def package_case(opts, tmp):
    """find_package(oddrun <major>.0 REQUIRED) against a fresh install, found
    through CMAKE_PREFIX_PATH: the caller's project, with its own headers of
    the same names beside oddrun's, configures and builds at C++17 and
    C++20 (the fixture the other package cases read), and the package file
    leaves no variable of its own in the caller's scope, only
    find_package's results."""
    folder = harness.fixture_folder(opts, "package", fresh=True)
    prefix = install_development(opts, folder)
    project = caller_copy(opts, folder)
    for standard in STANDARDS:
        build = build_caller(opts, project, f"c++{standard}", standard,
                             f"-DCMAKE_PREFIX_PATH={prefix}")
    configured = step("cmake", build).stdout
    listed = re.search(r"caller: new variables: (.*)", configured)
    check(listed, f"the caller's configure names no new variables: {configured[-2000:]}")
    left = [name for name in listed.group(1).split(";")
            if name.lower().startswith("oddrun") and not FIND_PACKAGE_RESULTS.match(name)]
    check(not left, f"find_package(oddrun) left {left} in the caller's scope")
    return (f"the caller built against the package in {prefix} at C++17 and C++20; "
            f"no variable of the package file's left")


def package_output_case(opts, tmp):
    """Built with find_package, each of the caller's programs writes exactly
    what it should, at C++17 and C++20."""
    _, _, builds = package_builds(opts)
    return each_standard(lambda standard: expect_programs(opts, builds[standard]) or "output exact")


def package_flags_case(opts, tmp):
    """The imported target brings no flag and no language level of oddrun's
    into the caller's compile and link lines, at C++17 and C++20."""
    _, _, builds = package_builds(opts)

    def one(standard):
        problems = flag_problems(opts, builds[standard], standard, opts.source)
        check(not problems, "; ".join(problems))
        return "no flags of oddrun's"
    return each_standard(one)


def ask_for_version(opts, tmp, version):
    """Configures the caller asking find_package for `version`."""
    prefix, project, _ = package_builds(opts)
    result, _ = configure_caller(opts, project, os.path.join(tmp, f"asks-{version}"), "17",
                                 f"-DCMAKE_PREFIX_PATH={prefix}", "-DCALLER_VIA=version",
                                 f"-DCALLER_ODDRUN_VERSION={version}")
    return result


def package_versions_accepted_case(opts, tmp):
    """The package's version file accepts its major version alone, major.0
    and the version itself."""
    major = harness.major_of(opts.version)
    for version in (major, f"{major}.0", opts.version):
        result = ask_for_version(opts, tmp, version)
        check(result.returncode == 0, f"find_package(oddrun {version}) was refused: "
                                      f"{result.stderr[-2000:]}")
    return f"{opts.version} satisfies {major}, {major}.0 and {opts.version}"


def package_versions_refused_case(opts, tmp):
    """The package's version file refuses the next major, the next minor and
    an older major, naming the version found."""
    major, minor = (int(part) for part in opts.version.split(".")[:2])
    refused = []
    for version in (f"{major + 1}.0", f"{major}.{minor + 1}", f"{major - 1}.9"):
        result = ask_for_version(opts, tmp, version)
        said = harness.said(result)
        check(result.returncode != 0 and "not accepted" in said and f"version: {opts.version}" in said,
              f"find_package(oddrun {version}) was not refused: {result.stderr[-2000:]}")
        refused.append(version)
    return f"{', '.join(refused)} refused, naming {opts.version}"


def package_components_case(opts, tmp):
    """find_package's components against a prefix that holds one form: the
    installed one is found, and oddrun_<form>_FOUND says so, with an
    unknown optional component beside it too; the other form, a misspelt
    one and both at once each fail, with a message that names what was
    asked and says what the prefix holds, and its package folder."""
    prefix, project, _ = package_builds(opts)
    form, other = ("shared", "static") if opts.shared else ("static", "shared")
    package_dir = os.path.dirname(
        glob.glob(os.path.join(prefix, "**", "oddrunConfig.cmake"), recursive=True)[0])
    holds = f"this prefix holds oddrun's {form} library ({package_dir})"
    found = f"caller: forms found: static {'TRUE' if form == 'static' else ''}, " \
            f"shared {'TRUE' if form == 'shared' else ''}"
    table = [  # components asked, what the message must say ("" = found)
        (form, ""),
        (f"{form}|Bogus", ""),  # Bogus asked as an optional component
        (other, f"component {other} is not installed; {holds}"),
        (other.capitalize(), f"unknown component {other.capitalize()}: oddrun's components "
                             f"are static and shared, one of them at a time; {holds}"),
        ("static;shared", f"components static and shared asked for together: a program "
                          f"links one of them; {holds}"),
    ]
    seen = []
    for asked, message in table:
        asked, _, optional = asked.partition("|")
        result, _ = configure_caller(opts, project,
                                     os.path.join(tmp, (asked + optional).replace(";", "-")),
                                     "17", f"-DCMAKE_PREFIX_PATH={prefix}",
                                     "-DCALLER_VIA=components",
                                     f"-DCALLER_ODDRUN_COMPONENTS={asked}",
                                     f"-DCALLER_ODDRUN_OPTIONAL={optional}")
        also = f" OPTIONAL_COMPONENTS {optional}" if optional else ""
        if not message:
            check(result.returncode == 0,
                  f"COMPONENTS {asked}{also} was refused: {harness.said(result)[-2000:]}")
            check(found in result.stdout, f"COMPONENTS {asked}{also}: not {found!r} in "
                                          f"{harness.said(result)[-2000:]}")
            seen.append(f"{asked}{also}: found, oddrun_{form}_FOUND set")
            continue
        harness.refused(result, message, f"COMPONENTS {asked}")
        seen.append(f"{asked}: {message.split(';')[0]!r}")
    return "; ".join(seen)


def package_odd_prefix_case(opts, tmp):
    """An install into a prefix whose path holds a space and a non-ASCII
    letter, as the README says: find_package takes it, and the caller's
    README program builds and runs; pkg-config writes the path with a
    backslash before each of those bytes, so that the README's
    c++ ... $(pkg-config ...) line fails there."""
    need("pkg-config")
    prefix = os.path.join(tmp, "my prefix ü")
    for component in ("oddrun_development",) + (("oddrun_runtime",) if opts.shared else ()):
        step("cmake", "--install", opts.build, "--prefix", prefix, "--component", component)
    said = " ".join(documents.text(opts.source, "README.md").split())
    check("spaces or non-ASCII letters, pkg-config" in said and "CMake's package takes such a "
          "prefix" in said, "the README no longer says what pkg-config does in such a prefix")
    project = caller_copy(opts, tmp)
    build = build_caller(opts, project, os.path.join(tmp, "build"), "17",
                         f"-DCMAKE_PREFIX_PATH={prefix}")
    expect_output(opts, program_file(opts, build, "app"), OUTPUT["app"], harness.as_a_user())
    env = harness.pkg_config_env(prefix)
    line = documents.command(opts.source, documents.README_COMMANDS["pkg-config"])
    shown = capture("bash", "-c", line, cwd=project, env=env)
    flags = step("pkg-config", "--cflags", "oddrun", env=env).stdout
    check(shown.returncode != 0 and "my\\ prefix\\ " in flags,
          f"the README's pkg-config line, in a prefix with a space: exit {shown.returncode}, "
          f"pkg-config gave {flags.strip()!r}")
    return f"find_package: app runs; pkg-config: {flags.split()[0]!r}, the README's line fails"


ODDRUN_NAMES = re.compile(r"\b(say|ysay|please|jiecheng|oddrun::)")


def exported_names(library):
    """The names a shared library defines in its dynamic symbol table,
    demangled."""
    listed = step("nm", "-D", "--defined-only", "-C", library).stdout
    return [line.split(" ", 2)[2] for line in listed.splitlines() if line.count(" ") >= 2]


def oddrun_mangled(opts):
    """oddrun's names as the Itanium C++ ABI spells them, in a DLL's
    exports: the API's (doc/liboddrun.names) and those in namespace oddrun."""
    api = harness.api_pattern(os.path.join(opts.source, "doc", "liboddrun.names"))
    return re.compile(f"{api}|_ZN6oddrun")


def hidden_case(opts, tmp):
    """A shared library of the caller's (tests/caller/hidden.cc) built
    against a fresh install with pkg-config's flags offers its own functions
    and none of oddrun's: a static archive's names stay hidden in it, and a
    shared oddrun's stay in liboddrun (oddrun.dll). On ELF it is built with
    -fvisibility=hidden; on Windows with a __declspec(dllexport) of its own,
    and without one, when the linker exports every global name: then also
    the instances of oddrun's header templates that the caller's own code
    made (say for a char array), which are the caller's, as api.h says,
    and only those."""
    need("pkg-config")
    prefix = install_development(opts, tmp)
    env = harness.pkg_config_env(prefix)
    flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    source = os.path.join(CALLER, "hidden.cc")
    if opts.windows:
        variants = {"with dllexport": ["-DCALLER_DLLEXPORT"], "without dllexport": []}
    else:
        variants = {"-fvisibility=hidden": ["-fPIC", "-fvisibility=hidden"]}
    seen = []
    for how, options in variants.items():
        library = os.path.join(tmp, ("hidden-" + how.split()[0] + ".dll") if opts.windows
                               else "libhidden.so")
        step(opts.compiler, "-std=c++17", "-shared", *options, source, "-o", library, *flags)
        if opts.windows:
            exported = harness.dll_exports(library)
            ours = oddrun_mangled(opts)
            offered = [name for name in exported if ours.match(name)]
            shown = dict(zip(offered, step("c++filt", *offered).stdout.splitlines()))
        else:
            exported = exported_names(library)
            offered = [name for name in exported if ODDRUN_NAMES.match(name)]
            shown = {name: name for name in offered}
        # A template's instance: the name has template arguments before its
        # parameters, as "void say<char [2], 0>(char const (&) [2], ...)".
        instances = [name for name in offered if "<" in shown[name].split("(", 1)[0]]
        name = os.path.basename(library)
        for own in ("caller_hidden_count", "caller_hidden_say"):
            check(any(own in entry for entry in exported),
                  f"{name} ({how}) does not offer its own {own}: {exported}")
        library_names = [n for n in offered if n not in instances]
        check(not library_names, f"{name} ({how}) offers oddrun's {library_names}")
        exports_all = how == "without dllexport"
        check(bool(instances) == exports_all,
              f"{name} ({how}) offers the header templates' instances {instances}"
              if instances else f"{name} ({how}) offers no instance of say's template, "
                                "which its own code made")
        seen.append(f"{how}: {', '.join(n for n in exported if 'caller_' in n)}"
                    + (f" and its own instances {[shown[n] for n in instances]}"
                       if instances else " alone"))
    return "; ".join(seen)


def both_forms_case(opts, tmp):
    """A static and a shared install in one prefix, in either order, leave
    both usable: by default a CMake caller (find_package) and a pkg-config
    caller (oddrun) both get the shared library; find_package's COMPONENTS
    static and pkg-config's oddrun-static get the static one, as the README
    says. Each README program builds and runs with no environment's help
    (pkg-config's with the run path the README names)."""
    need("pkg-config")
    shared_build = os.path.join(tmp, "shared-build")
    step("cmake", "-S", opts.source, "-B", shared_build, "-G", "Ninja",
         f"-DCMAKE_CXX_COMPILER={opts.compiler}", "-DCMAKE_BUILD_TYPE=Release",
         "-DBUILD_SHARED_LIBS=ON")
    step("cmake", "--build", shared_build, "--target", "oddrun_lib", "oddrun_docs")
    installs = {"static": [(opts.build, "oddrun_development")],
                "shared": [(shared_build, "oddrun_development"), (shared_build, "oddrun_runtime")]}
    project = caller_copy(opts, tmp)
    seen = []
    for order in (("static", "shared"), ("shared", "static")):
        prefix = os.path.join(tmp, "-then-".join(order))
        for form in order:
            for build, component in installs[form]:
                step("cmake", "--install", build, "--prefix", prefix, "--component", component)
        got = {}
        for via, wanted in (("package", True), ("static", False)):
            result, build = configure_caller(opts, project, os.path.join(tmp, f"{prefix}-{via}"),
                                             "17", f"-DCMAKE_PREFIX_PATH={prefix}",
                                             f"-DCALLER_VIA={via}")
            check(result.returncode == 0, f"{' then '.join(order)}, CALLER_VIA={via}: "
                                          f"{result.stderr[-2000:]}")
            step("cmake", "--build", build, "--target", "app")
            program = program_file(opts, build, "app")
            got[f"CMake {via}"] = harness.needs_shared_oddrun(program) == wanted
            expect_output(opts, program, OUTPUT["app"], harness.as_a_user())
        env = harness.pkg_config_env(prefix)
        libdir = step("pkg-config", "--variable=libdir", "oddrun", env=env).stdout.strip()
        for name, wanted in (("oddrun", True), ("oddrun-static", False)):
            flags = step("pkg-config", "--cflags", "--libs", name, env=env).stdout.split()
            program = os.path.join(tmp, f"{os.path.basename(prefix)}-{name}")
            step(opts.compiler, "-std=c++17", os.path.join(project, "app.cc"), "-o", program,
                 *flags, f"-Wl,-rpath,{libdir}")
            got[f"pkg-config {name}"] = harness.needs_shared_oddrun(program) == wanted
            expect_output(opts, program, OUTPUT["app"], harness.as_a_user())
        wrong = [what for what, right in got.items() if not right]
        check(not wrong, f"{' then '.join(order)}: the wrong form for {wrong}")
        seen.append(" then ".join(order))
    return (f"{'; '.join(seen)}: CMake and pkg-config take the shared library, COMPONENTS "
            f"static and oddrun-static the static one; each program runs")


def guest_problems(opts, build, standard, oddrun_tree):
    """flag_problems, and what else oddrun as a subproject added: cache
    settings of its tests, packages or flag probes, its program."""
    problems = flag_problems(opts, build, standard, oddrun_tree)
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        settings = [line.split(":")[0] for line in cache if line.startswith("ODDRUN_")]
    extra = [s for s in settings if s.startswith(("ODDRUN_HAS", "ODDRUN_GTEST", "ODDRUN_FUZZ_RUNS",
                                                   "ODDRUN_RUN_TIMEOUT", "ODDRUN_MAINTAINER"))]
    if extra:
        problems.append(f"the caller's cache has {extra}")
    if os.path.exists(program_file(opts, os.path.join(build, "third_party", "oddrun"), "oddrun")):
        problems.append("the caller's build made oddrun's program")
    return problems


def unsynced_on_terminal(opts, build, mode, expected):
    """The caller's unsynced program (std::ios::sync_with_stdio(false)) on a
    terminal, its first pause made by a static initialiser, untying before
    its first value or (mode "late") after it: its printf'd "p" comes first,
    and it and each number show at least half of the one-second pause before
    the number's line end."""
    result = harness.run_on_terminal([*opts.emulator, program_file(opts, build, "unsynced"), *mode])
    if opts.windows:
        result = harness.without_console_noise(result)
    name = " ".join(["unsynced", *mode])
    check(result.status == 0, f"{name}: exit status {result.status}")
    check(result.out == expected, f"{name}: the terminal showed {result.out!r}")
    gaps = []
    for at in (i for i, byte in enumerate(expected) if byte != ord("\n")):
        shown, line_end = result.times[at], result.times[result.out.index(b"\n", at)]
        gaps.append(line_end - shown)
        check(line_end - shown >= 0.5, f"{name}: {result.out[at:at + 1]!r} showed "
                                       f"{line_end - shown:.3f} s before its line end: "
                                       f"held back by the stream's buffer")
    return (f"{name}: p and each number showed {min(gaps):.3f}..{max(gaps):.3f} s "
            f"before the line end")


def unsynced_programs_on_terminal(opts, build):
    """The unsynced program untying before its first value, and after it."""
    return "; ".join(unsynced_on_terminal(opts, build, mode, expected) for mode, expected in (
        ((), b"p1\n2\n3\n"), (("late",), b"1\np2\n3\n")))


def buffers_on_terminal(opts, build, tmp):
    """The caller's buffers program on a terminal: a std::filebuf of its own
    in std::cout, and with libstdc++ a stdio_filebuf or stdio_sync_filebuf
    of its own on a FILE* of its own, holds its bytes across the pauses
    (also when the first pause went to no terminal),
    while the values it says
    through the standard library's own buffer show before their pauses; with
    no buffer at all in std::cout, a call neither crashes nor fails."""
    # With libstdc++, also its own buffer types (those of std::cout) on a
    # FILE* of the caller's.
    modes, seen = ["file"], []
    if "-stdlib=libc++" not in opts.cxx_flags:
        modes += ["stdio-filebuf", "stdio-sync-filebuf"]
    for mode in modes:
        path = os.path.join(tmp, f"held-{mode}.txt")
        result = harness.run_on_terminal([program_file(opts, build, "buffers"), mode, path])
        said = result.err.decode(errors="replace").strip()
        check(result.status == 0, f"buffers {mode}: exit status {result.status}: {said}")
        check(result.out == b"1\n2\n", f"buffers {mode}: the terminal showed {result.out!r}")
        for at in (0, 2):
            gap = result.times[at + 1] - result.times[at]
            check(gap >= 0.25, f"buffers {mode}: {result.out[at:at + 1]!r} showed {gap:.3f} s "
                               f"before its line end, not before its pause")
        with open(path, "rb") as held:
            check(held.read() == b"fff", f"buffers {mode}: the file does not hold fff")
        seen.append(f"{mode}: {said}")
    # The first pause away from the terminal, the next toward it with a
    # buffer of the caller's: that buffer keeps its bytes all the same.
    path = os.path.join(tmp, "held-later.txt")
    later = harness.run_on_terminal([program_file(opts, build, "buffers"), "later", path])
    said = later.err.decode(errors="replace").strip()
    check(later.status == 0 and later.out == b"2\n",
          f"buffers later: exit status {later.status}, the terminal showed {later.out!r}: {said}")
    with open(path, "rb") as held:
        check(held.read() == b"fff", "buffers later: the file does not hold fff")
    seen.append("later: the first pause off the terminal, the file held")
    empty = harness.run_on_terminal([program_file(opts, build, "buffers"), "null"])
    check(empty.status == 0 and empty.out == b"",
          f"buffers null: exit status {empty.status}, the terminal showed {empty.out!r}")
    return f"buffers {'; '.join(seen)}; with no buffer, exit 0"


def write_calls(program):
    """How many write calls a run of the program on a terminal made."""
    result = harness.run_on_terminal([program, "count"])
    counts = [line for line in result.err.decode().splitlines() if line.startswith("syscw ")]
    check(result.status == 0 and len(counts) == 1, f"{program}: {result.status}, {result.err!r}")
    return int(counts[0].split()[1])


def idle_writes(opts, build):
    """The caller's idle program, which links the library and never calls
    it, writes 20000 short lines to a terminal with as many write calls as
    without the library (from /proc/self/io)."""
    if not os.path.exists("/proc/self/io"):
        raise Skipped("no /proc/self/io here to count write calls")
    alone = write_calls(program_file(opts, build, "idle_alone"))
    linked = write_calls(program_file(opts, build, "idle"))
    check(linked == alone, f"{linked} write calls with the library linked, {alone} without")
    return f"idle: {linked} write calls with the library linked, as without it"


def subdirectory_builds(opts):
    """The subdirectory fixture: the caller's project (with its copy of the
    checkout) and the caller's build at each standard."""
    folder = harness.fixture_folder(opts, "subdirectory")
    return (os.path.join(folder, "caller"),
            {standard: os.path.join(folder, f"c++{standard}") for standard in STANDARDS})


def subdirectory_case(opts, tmp):
    """add_subdirectory(third_party/oddrun), a copy of the checkout: the
    caller's project configures and builds at C++17 and C++20 (the fixture
    the other subdirectory cases read)."""
    folder = harness.fixture_folder(opts, "subdirectory", fresh=True)
    project = caller_copy(opts, folder, with_checkout=True)
    for standard in STANDARDS:
        build_caller(opts, project, f"c++{standard}", standard, "-DCALLER_VIA=subdirectory")
    return "the caller built with oddrun as its subdirectory at C++17 and C++20"


def subdirectory_output_case(opts, tmp):
    """With oddrun as a subdirectory, each of the caller's programs writes
    exactly what it should, at C++17 and C++20."""
    _, builds = subdirectory_builds(opts)
    return each_standard(lambda standard: expect_programs(opts, builds[standard]) or "output exact")


def guest_case(opts, tmp):
    """oddrun as a subdirectory is a quiet guest, at C++17 and C++20: the
    caller's build makes no package, no test and no program of oddrun's, its
    cache gets no setting of oddrun's tests, packages or probes, and no file
    is compiled or linked with oddrun's warnings, hardening, prefix maps or
    language level."""
    project, builds = subdirectory_builds(opts)
    tree = os.path.join(project, "third_party", "oddrun")

    def one(standard):
        build = builds[standard]
        problems = guest_problems(opts, build, standard, tree)
        check(not problems, "; ".join(problems))
        check(not os.path.exists(os.path.join(build, "CPackConfig.cmake")),
              "the caller's build has a CPack configuration it did not ask for")
        tests = capture("ctest", "-N", cwd=build).stdout
        check("Total Tests: 1" in tests, f"the caller's build has tests of oddrun's:\n{tests}")
        return "a quiet guest"
    return each_standard(one)


def guest_install_case(opts, tmp):
    """The install of a caller's build with oddrun as a subdirectory holds
    the caller's program alone (and, shared, the library it needs), at
    C++17 and C++20."""
    _, builds = subdirectory_builds(opts)

    def one(standard):
        build = builds[standard]
        prefix = os.path.join(tmp, f"prefix-{standard}")
        step("cmake", "--install", build, "--prefix", prefix)
        files = harness.installed_files(prefix)
        expected = [os.path.join("bin", os.path.basename(program_file(opts, build, "caller")))]
        if opts.shared:  # the library the caller's program needs to run
            expected += harness.shared_objects("lib", opts.version)
        check(files == sorted(expected), f"the caller's install holds {files}, not {expected}")
        return f"the install holds {', '.join(files)}"
    return each_standard(one)


def unsynced_case(opts, tmp):
    """On a terminal, the unsynced caller's printf and numbers show before
    their pauses and in order, untying before its first value or after it
    (unsynced_on_terminal)."""
    _, builds = subdirectory_builds(opts)
    return unsynced_programs_on_terminal(opts, builds["17"])


def buffers_case(opts, tmp):
    """On a terminal, a caller's own file buffer in std::cout keeps its bytes
    across pauses, and no buffer at all neither crashes nor fails
    (buffers_on_terminal)."""
    _, builds = subdirectory_builds(opts)
    return buffers_on_terminal(opts, builds["17"], tmp)


def idle_case(opts, tmp):
    """A caller that links the library without calling it makes no more
    write calls (idle_writes)."""
    _, builds = subdirectory_builds(opts)
    return idle_writes(opts, builds["17"])


def caller_library_case(opts, tmp):
    """The caller's own installable library, in a build of its own of the
    fixture's project (installed_library)."""
    project, _ = subdirectory_builds(opts)
    build = build_caller(opts, project, os.path.join(tmp, "build"), "17",
                         "-DCALLER_VIA=subdirectory")
    return installed_library(opts, tmp, build)


def installed_library(opts, tmp, build):
    """The caller's own library, linking oddrun::oddrun and installed with
    install(EXPORT), with ODDRUN_INSTALL=ON as the README says: it builds
    and installs, with oddrun's development files and nothing else of
    oddrun's (no program, manual page or documents), and oddrun leaves the
    caller's CMAKE_INSTALL_LIBDIR and packaging alone; a third project
    finds the caller's package, and oddrun through it, and runs. Without
    ODDRUN_INSTALL the caller's build and install go through all the same,
    and the third project's error names oddrun's package, never a target
    of oddrun's own."""
    downstream = os.path.join(tmp, "downstream")
    configure_downstream = ["cmake", "-S", os.path.join(CALLER, "downstream"), "-B", downstream,
                            "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
                            *flag_settings(opts)]
    # A shared library of the caller's, installed beside a shared oddrun,
    # finds it by a run path relative to itself, as the README says.
    run_path = ["-DCMAKE_INSTALL_RPATH=$ORIGIN"] if opts.shared else []
    step("cmake", "-DCALLER_LIBRARY=ON", *run_path, build)
    step("cmake", "--build", build)
    unasked = os.path.join(tmp, "unasked-prefix")
    step("cmake", "--install", build, "--prefix", unasked)
    lacking = capture(*configure_downstream, f"-DCMAKE_PREFIX_PATH={unasked}")
    said = harness.said(lacking)
    internal = re.findall(r"oddrun_(?:lib|core|platform)\b", said)
    check(lacking.returncode != 0 and '"oddrun"' in said and not internal,
          f"without ODDRUN_INSTALL the third project said: {said[-1500:]}")
    shutil.rmtree(downstream)
    step("cmake", "-DODDRUN_INSTALL=ON", build)
    step("cmake", "--build", build)
    prefix = os.path.join(tmp, "asked-prefix")
    step("cmake", "--install", build, "--prefix", prefix)
    files = harness.installed_files(prefix)
    oddrun_files = sorted(f for f in files if "oddrun" in f)
    wanted = harness.development_files("lib", opts.shared)
    if opts.shared:
        wanted += harness.shared_objects("lib", opts.version)
    check(oddrun_files == sorted(wanted),
          f"with ODDRUN_INSTALL=ON the caller's install holds {oddrun_files}, not {sorted(wanted)}")
    check("lib/cmake/caller/callerTargets.cmake" in files,
          f"the caller's own package was not installed: {files}")
    check(not any(f.startswith("share/") for f in files), f"documents were installed: {files}")
    check(not os.path.exists(os.path.join(build, "CPackConfig.cmake")),
          "the caller's build has a CPack configuration it did not ask for")
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        lines = cache.readlines()
    libdir = [line.strip() for line in lines if line.startswith("CMAKE_INSTALL_LIBDIR:")]
    check(libdir == ["CMAKE_INSTALL_LIBDIR:PATH=lib"], f"the caller's cache says {libdir}")
    unasked = [line.split(":")[0] for line in lines if line.startswith("ODDRUN_MAINTAINER")]
    check(not unasked, f"with ODDRUN_INSTALL=ON the caller's cache has {unasked}")
    step(*configure_downstream, f"-DCMAKE_PREFIX_PATH={prefix}")
    step("cmake", "--build", downstream)
    expect_output(opts, program_file(opts, downstream, "downstream"), b"greeted\n",
                  harness.as_a_user())
    return (f"the caller's own library installed with ODDRUN_INSTALL=ON: {len(oddrun_files)} "
            f"files of oddrun's, its development files; a third project ran with it; without "
            f"it, {said[said.index('Could not find'):][:90]!r}")


def fetch_case(opts, tmp):
    """FetchContent from a git repository of the checkout, at a commit (as
    the README says, GIT_TAG <commit>), at C++17 and C++20: the programs
    write exactly what they should."""
    repo = harness.snapshot_repository(opts.source, tmp)
    commit = step("git", "-C", repo, "rev-parse", "HEAD").stdout.strip()
    project = caller_copy(opts, tmp)

    def one(standard):
        build = build_caller(opts, project, f"c++{standard}", standard, "-DCALLER_VIA=fetch",
                             f"-DCALLER_ODDRUN_GIT=file://{repo}",
                             f"-DCALLER_ODDRUN_COMMIT={commit}")
        expect_programs(opts, build)
        return "output exact"
    return each_standard(one)


def pkgconfig_case(opts, tmp):
    """pkg-config against a fresh install: the README's line builds the
    README's program, which writes what it should; the caller's other files
    compiled by hand with the same flags, the caller's own include folder
    first, at C++17 and C++20, write what they should. A caller's own
    please() is taken instead of oddrun's, and is a duplicate symbol when
    the program also calls jiecheng."""
    need("pkg-config")
    prefix = install_development(opts, tmp)
    env = harness.pkg_config_env(prefix)
    flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    version = step("pkg-config", "--modversion", "oddrun", env=env).stdout.strip()
    check(version == opts.version, f"pkg-config says version {version}")
    project = caller_copy(opts, tmp)
    line = documents.command(opts.source, documents.README_COMMANDS["pkg-config"])
    if opts.shared:  # as the README says for a shared library in a prefix of one's own
        check(RUN_PATH_FLAG in documents.text(opts.source, "README.md"),
              f"the README no longer says to add {RUN_PATH_FLAG}")
        line += " " + RUN_PATH_FLAG
        flags.append("-Wl,-rpath," + step("pkg-config", "--variable=libdir", "oddrun",
                                          env=env).stdout.strip())
    harness.shell(line, project, env)
    expect_output(opts, os.path.join(project, "a.out"), OUTPUT["app"], env)

    def one(standard):
        for name in ("example", "caller", "early", "captured"):
            program = os.path.join(tmp, f"{name}-{standard}")
            step(opts.compiler, f"-std=c++{standard}", "-Wall", "-Wextra", "-Werror",
                 "-I", os.path.join(project, "include"), os.path.join(project, f"{name}.cc"),
                 "-o", program, *flags)
            expect_output(opts, program, OUTPUT[name], env)
        return "output exact"
    summary = each_standard(one)
    # A caller's own please(): taken silently; against the static library
    # a duplicate symbol when the program also uses jiecheng, against the
    # shared one taken all the same, as the README says.
    own = os.path.join(project, "own_please.cc")
    program = os.path.join(tmp, "own_please")
    step(opts.compiler, "-std=c++17", own, "-o", program, *flags)
    expect_output(opts, program, b"mine\n", env)
    beside = capture(opts.compiler, "-std=c++17", "-DCALLER_ALSO_JIECHENG", own,
                     "-o", program + "_jiecheng", *flags)
    if opts.shared:
        check(beside.returncode == 0, f"a caller's own please() beside jiecheng: {beside.stderr}")
        expect_output(opts, program + "_jiecheng", b"mine\n6\n", env)
        own_please = "is taken, beside jiecheng too"
    else:
        check(beside.returncode != 0 and "please" in beside.stderr
              and ("multiple definition" in beside.stderr or "duplicate symbol" in beside.stderr),
              f"a caller's own please() beside jiecheng linked: {beside.stderr[-1000:]}")
        own_please = "is taken, and clashes beside jiecheng"
    return (f"{line!r} built the README's program; {' '.join(flags)}: {summary}; a caller's "
            f"own please() {own_please}")


def meson_case(opts, tmp):
    """A Meson caller (tests/caller/meson.build) against a fresh install in
    a private prefix, with dependency('oddrun') found by pkg-config and by
    the CMake package: the README's program builds and writes what it
    should."""
    need("meson")
    prefix = install_development(opts, tmp)
    env = dict(harness.pkg_config_env(prefix), CXX=opts.compiler)
    project = caller_copy(opts, tmp)
    built = []
    libdir = step("pkg-config", "--variable=libdir", "oddrun", env=env).stdout.strip()
    for method in ("pkg-config", "cmake"):
        build = os.path.join(tmp, f"meson-{method}")
        # Meson gives its programs a run path to the libraries pkg-config
        # names, not to those of a CMake package: there the program links
        # with one, as the README says a program of a private prefix's
        # shared library needs.
        run_path = [f"-Dcpp_link_args=-Wl,-rpath,{libdir}"] if opts.shared and method == "cmake" else []
        step("meson", "setup", build, project, f"-Dmethod={method}",
             f"-Dcmake_prefix_path={prefix}", *run_path, env=env)
        step("meson", "compile", "-C", build, env=env)
        expect_output(opts, os.path.join(build, "app"), OUTPUT["app"], env=env)
        built.append(method)
    return f"dependency('oddrun') by {' and by '.join(built)}: output exact"


# What the README says a caller of the static library adds for a one-file
# .exe.
ONE_FILE_FLAG = "-DCMAKE_EXE_LINKER_FLAGS=-static"
# The ways a caller's CMakeLists can ask for shared libraries itself, each
# a line after its project(), where a project's own settings go.
CALLER_PROJECT = "project(app LANGUAGES CXX)\n"
SHARED_IN_CMAKELISTS = {"option()": 'option(BUILD_SHARED_LIBS "Shared libraries" ON)',
                        "set()": "set(BUILD_SHARED_LIBS ON)"}


def windows_case(opts, tmp):
    """The README's cross-build for Windows, its three lines as they stand:
    this build installed into ~/oddrun-windows, the caller configured with
    the project's toolchain file and the package's folder, and built; then
    the same at C++20; and the README's program built by hand with
    pkg-config's flags from that install (oddrun.pc, and from a static
    build oddrun-static.pc too). The programs run under Wine and
    write exactly what they should, CR LF line ends included, and on a
    console (Wine's, on a terminal) the unsynced program's values show
    before their pauses. They run as a user runs them, with no WINEPATH: a
    shared build's with the DLLs of the install's bin/ copied beside them,
    as the README says to ship them; a static build's caller asks for a
    one-file .exe as the README says, and its programs need no DLL.
    The toolchain file decides no linkage: against oddrun.dll, a caller
    that asks for shared libraries with -D, option() or set(), at its first
    configure, takes the C++ runtime's DLLs, and its std::cout redirect
    captures what say writes; against the static library, one that does not
    ask for a one-file .exe takes them too."""
    home = os.path.join(tmp, "home")
    checkout = os.path.join(home, "src", "oddrun")  # the README's ~/src/oddrun
    os.makedirs(os.path.join(checkout, "build"))
    os.symlink(os.path.join(opts.source, "cmake"), os.path.join(checkout, "cmake"))
    os.symlink(opts.build, os.path.join(checkout, "build", "windows"))
    env = dict(os.environ, HOME=home)
    project = caller_copy(opts, tmp)
    lines = [documents.command(opts.source, documents.README_COMMANDS[name])
             for name in ("windows-install", "windows-configure", "windows-build")]
    plain_configure = lines[1]
    if opts.shared:  # a caller of the DLL shares its C++ runtime, as the README says
        lines[1] += " -DBUILD_SHARED_LIBS=ON"
    else:
        check(f"`{ONE_FILE_FLAG}`" in documents.text(opts.source, "README.md"),
              f"the README no longer says how to ask for a one-file .exe ({ONE_FILE_FLAG})")
        lines[1] += " " + ONE_FILE_FLAG
    for line in lines:
        harness.shell(line, project, env)
    build = os.path.join(project, "build-windows")
    bin_folder = os.path.join(home, "oddrun-windows", "bin")
    dlls = sorted(name for name in os.listdir(bin_folder) if name.endswith(".dll"))
    check(bool(dlls) == opts.shared, f"the install's bin/ holds {dlls}")
    user = argparse.Namespace(**dict(vars(opts), emulator=harness.as_a_user_runs(opts.emulator)))

    def shipped(folder):
        for name in dlls:
            shutil.copy2(os.path.join(bin_folder, name), folder)
        return folder
    check(imports_runtime_dlls(os.path.join(build, "app.exe")) == opts.shared,
          f"app.exe {'does not import' if opts.shared else 'imports'} the C++ runtime's DLLs")
    expect_programs(user, shipped(build))
    terminal = unsynced_programs_on_terminal(user, build)
    later = harness.shell(lines[1].replace("build-windows", "build-windows-20") +
                          " -DCMAKE_CXX_STANDARD=20", project, env)
    check(later.returncode == 0, "configuring at C++20 failed")
    step("cmake", "--build", os.path.join(project, "build-windows-20"))
    expect_programs(user, shipped(os.path.join(project, "build-windows-20")))
    # Each other way a caller's build may go, in a fresh folder: the C++
    # runtime as DLLs at the first configure.
    ways = {"-D": (project, lines[1])} if opts.shared else {"no flag": (project, plain_configure)}
    if opts.shared:
        for how, line in SHARED_IN_CMAKELISTS.items():
            variant = os.path.join(tmp, f"caller-{how[:-2]}")
            shutil.copytree(project, variant, ignore=shutil.ignore_patterns("build-windows*"))
            lists = os.path.join(variant, "CMakeLists.txt")
            with open(lists) as caller_lists:
                text = caller_lists.read()
            check(CALLER_PROJECT in text, f"the caller's CMakeLists.txt has no {CALLER_PROJECT!r}")
            with open(lists, "w") as caller_lists:
                caller_lists.write(text.replace(CALLER_PROJECT, f"{CALLER_PROJECT}{line}\n", 1))
            ways[how] = (variant, plain_configure)
    runtime_linkage = []
    for how, (folder, line) in ways.items():
        configured = harness.shell(line.replace("build-windows", "build-windows-first"), folder, env)
        check(configured.returncode == 0, f"configuring the caller ({how}) failed")
        first = os.path.join(folder, "build-windows-first")
        step("cmake", "--build", first)
        for name in ("app", "captured"):
            check(imports_runtime_dlls(os.path.join(first, f"{name}.exe")),
                  f"the caller's first configure ({how}): {name}.exe does not import the C++ "
                  f"runtime's DLLs")
        if opts.shared:
            expect_output(user, os.path.join(shipped(first), "captured.exe"), OUTPUT["captured"])
        runtime_linkage.append(how)
    # A pkg-config caller, cross-built by hand against the same install:
    # with the static library, a one-file .exe (-static, as the README says).
    env["PKG_CONFIG_PATH"] = os.path.join(home, "oddrun-windows", "lib", "pkgconfig")
    flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    program = os.path.join(tmp, "app-pkg-config.exe")
    static = [] if opts.shared else ["-static"]
    step(opts.compiler, "-std=c++17", os.path.join(project, "app.cc"), "-o", program, *static,
         *flags)
    shipped(tmp)
    expect_output(user, program, OUTPUT["app"])
    if not opts.shared:  # the archive itself, named by oddrun-static.pc
        archive_flags = step("pkg-config", "--cflags", "--libs", "oddrun-static",
                             env=env).stdout.split()
        program = os.path.join(tmp, "app-pkg-config-static.exe")
        step(opts.compiler, "-std=c++17", os.path.join(project, "app.cc"), "-o", program,
             "-static", *archive_flags)
        expect_output(user, program, OUTPUT["app"])
    return (f"{lines[1]!r}: output exact under Wine, at C++17 and C++20, with no WINEPATH; "
            f"pkg-config ({' '.join(flags[-2:])}) too; the runtime's DLLs at the first "
            f"configure with {', '.join(runtime_linkage)}; on a console, {terminal}")


def imports_runtime_dlls(exe):
    """Whether a Windows program imports the C++ runtime's DLLs."""
    return "libstdc++-6.dll" in harness.imported_dlls(exe)


Case = harness.Case
CASES = {
    "package": Case(check=package_case, where="posix", label="package", setup="package"),
    "package_output": Case(check=package_output_case, where="posix", label="package",
                           needs="package"),
    "package_flags": Case(check=package_flags_case, where="posix", label="package",
                          needs="package"),
    "package_versions_accepted": Case(check=package_versions_accepted_case, where="posix",
                                      label="package", needs="package"),
    "package_versions_refused": Case(check=package_versions_refused_case, where="posix",
                                     label="package", needs="package"),
    "subdirectory": Case(check=subdirectory_case, where="posix", label="package",
                         from_source=True, setup="subdirectory"),
    "subdirectory_output": Case(check=subdirectory_output_case, where="posix", label="package",
                                from_source=True, needs="subdirectory"),
    "guest": Case(check=guest_case, where="posix", label="package", from_source=True,
                  needs="subdirectory"),
    "guest_install": Case(check=guest_install_case, where="posix", label="package",
                          from_source=True, needs="subdirectory"),
    "unsynced": Case(check=unsynced_case, where="posix", label="package", from_source=True,
                     needs="subdirectory"),
    "buffers": Case(check=buffers_case, where="posix", label="package", from_source=True,
                    needs="subdirectory"),
    "idle": Case(check=idle_case, where="posix", label="package", from_source=True,
                 needs="subdirectory"),
    "caller_library": Case(check=caller_library_case, where="posix", label="package",
                           from_source=True, needs="subdirectory"),
    "fetch": Case(check=fetch_case, where="posix", label="package", from_source=True),
    "pkgconfig": Case(check=pkgconfig_case, where="posix", label="package"),
    "meson": Case(check=meson_case, where="posix", label="package"),
    "package_components": Case(check=package_components_case, where="posix", label="package",
                               needs="package"),
    "package_odd_prefix": Case(check=package_odd_prefix_case, where="posix", label="package"),
    "hidden": Case(check=hidden_case, label="package"),
    # Builds the shared library itself, beside the static build's.
    "both_forms": Case(check=both_forms_case, where="posix", label="package", forms="static"),
    "windows": Case(check=windows_case, where="windows", label="package"),
}


if __name__ == "__main__":
    sys.exit(harness.main(
        harness.in_temporary_folders(CASES),
        __doc__, harness.BUILD_OPTIONS))
