#!/usr/bin/env python3
"""Builds of a caller's project against the library, each way a caller
reaches it, and what the caller's programs then do.

Usage: consumer.py --case NAME --build BUILD_DIR --source SOURCE_DIR
                   --compiler CXX --version VERSION [--cxx-flags FLAGS]
                   [--windows] [--emulator COMMAND...]
       consumer.py --list [--windows] [--from-source-only]

The caller is tests/caller/ (its own console/console.h and util/util.h on
its include path), built at C++17 and at C++20 where a case says so.
--from-source-only lists only the cases that build the library from its
sources, for builds whose standard library differs from the one an
installed archive was made with (libc++).
"""
import json
import os
import shutil
import sys

import harness
from harness import Skipped, capture, check, step

HERE = os.path.dirname(os.path.abspath(__file__))
CALLER = os.path.join(HERE, "caller")
STANDARDS = ("17", "20")

# What each of the caller's programs writes, with "\n" line ends.
OUTPUT = {
    "example": b"typed out\ntext -7 c True\n114514\n120\n",
    "caller": b"the caller's console\n114514 120 42\n",
    "early": b"early ab\nmain\n",
}


def program_file(opts, build, name):
    return os.path.join(build, name + (".exe" if opts.windows else ""))


def flag_settings(opts):
    if not opts.cxx_flags:
        return []
    return [f"-DCMAKE_CXX_FLAGS={opts.cxx_flags}"]


def build_caller(opts, tmp, name, standard, *settings):
    """Configures and builds tests/caller/ in a folder of its own at the
    given C++ standard; returns the folder."""
    build = os.path.join(tmp, name)
    step("cmake", "-S", CALLER, "-B", build, "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
         "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_CXX_STANDARD={standard}",
         *flag_settings(opts), *settings)
    step("cmake", "--build", build)
    return build


def expect_output(opts, program, expected):
    result = capture(*opts.emulator, program, text=False)
    if opts.windows:
        expected = expected.replace(b"\n", b"\r\n")
    name = os.path.basename(program)
    check(result.returncode == 0, f"{name} exited {result.returncode}: {result.stderr!r}")
    check(result.stdout == expected, f"{name} wrote {result.stdout!r}, not {expected!r}")


def expect_programs(opts, build, names=tuple(OUTPUT)):
    for name in names:
        expect_output(opts, program_file(opts, build, name), OUTPUT[name])


def install_prefix(opts, tmp):
    """A fresh install of the library's package; returns its CMake folder."""
    prefix = os.path.join(tmp, "prefix")
    step("cmake", "--install", opts.build, "--prefix", prefix, "--component", "oddrun_development")
    found = [folder for folder, _, names in os.walk(prefix) if "oddrunConfig.cmake" in names]
    check(len(found) == 1, f"oddrunConfig.cmake installed {len(found)} times")
    return found[0]


def each_standard(build_and_check):
    """Runs build_and_check(standard) at C++17 and C++20."""
    return "; ".join(f"C++{standard}: {build_and_check(standard)}" for standard in STANDARDS)


def package_case(opts, tmp):
    """find_package(oddrun 1.0 REQUIRED) against a fresh install: the
    caller's programs build at C++17 and C++20, its own headers of the same
    names beside oddrun's, and each writes exactly what it should; the
    imported target brings no flag and no language level of oddrun's into
    the caller's compile and link lines."""
    config = install_prefix(opts, tmp)
    def one(standard):
        build = build_caller(opts, tmp, f"c++{standard}", standard, f"-Doddrun_DIR={config}")
        expect_programs(opts, build)
        problems = flag_problems(opts, build, standard)
        check(not problems, "; ".join(problems))
        return "output exact, no flags of oddrun's"
    return each_standard(one)


def examples_case(opts, tmp):
    """examples/, the README's example project, against a fresh install,
    found through CMAKE_PREFIX_PATH: it writes exactly what it says."""
    install_prefix(opts, tmp)
    prefix = os.path.join(tmp, "prefix")
    build = os.path.join(tmp, "example")
    step("cmake", "-S", os.path.join(opts.source, "examples"), "-B", build, "-G", "Ninja",
         f"-DCMAKE_CXX_COMPILER={opts.compiler}", f"-DCMAKE_PREFIX_PATH={prefix}",
         *flag_settings(opts))
    step("cmake", "--build", build)
    expect_output(opts, program_file(opts, build, "example"), OUTPUT["example"])
    return "output exact"


def version_case(opts, tmp):
    """The package's version file: 1, 1.0 and the version itself are
    accepted; the next major, the next minor and an older major are
    refused, naming the version found."""
    config = install_prefix(opts, tmp)
    major, minor = (int(part) for part in opts.version.split(".")[:2])
    for version in ("1", "1.0", opts.version):
        build_caller(opts, tmp, f"accepts-{version}", "17", f"-Doddrun_DIR={config}",
                     f"-DCALLER_ODDRUN_VERSION={version}")
    refused = []
    for version in (f"{major + 1}.0", f"{major}.{minor + 1}", f"{major - 1}.9"):
        result = capture("cmake", "-S", CALLER, "-B", os.path.join(tmp, f"asks-{version}"),
                     "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
                     f"-Doddrun_DIR={config}", f"-DCALLER_ODDRUN_VERSION={version}")
        said = " ".join((result.stderr + result.stdout).split())
        check(result.returncode != 0 and "not accepted" in said and f"version: {opts.version}" in said,
              f"find_package(oddrun {version}) was not refused: {result.stderr[-2000:]}")
        refused.append(version)
    return f"{opts.version} satisfies 1 and 1.0; {', '.join(refused)} refused"


def compile_commands(build):
    with open(os.path.join(build, "compile_commands.json")) as listing:
        return json.load(listing)


def flag_problems(opts, build, standard):
    """What oddrun added to the compile and link lines of a caller's build
    that the caller did not ask for: warnings, -Werror, hardening or prefix
    maps on any file or link, another language level on any file."""
    problems = []
    unwanted = ("-W", "-fstack-protector", "-fstack-clash", "-D_FORTIFY_SOURCE", "-ffile-prefix-map")
    for entry in compile_commands(build):
        words = entry["command"].split()
        name = os.path.relpath(entry["file"], opts.source) if entry["file"].startswith(opts.source) \
            else os.path.basename(entry["file"])
        added = [w for w in words if w.startswith(unwanted) and w not in opts.cxx_flags.split()]
        if added:
            problems.append(f"{name} is compiled with {added}")
        callers = (CALLER + os.sep, os.path.join(opts.source, "examples") + os.sep)
        if entry["file"].startswith(callers) or not entry["file"].startswith(opts.source + os.sep):
            # The caller's own files see oddrun's two headers, not its tree.
            paths = [(w[2:] if w.startswith("-I") else "") or words[i + 1]
                     for i, w in enumerate(words) if w.startswith(("-I", "-isystem"))]
            shown = [p for p in map(os.path.realpath, paths)
                     if p.startswith(os.path.realpath(opts.source))
                     and not p.startswith(os.path.realpath(CALLER))]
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


def guest_problems(opts, build, standard):
    """flag_problems, and what else oddrun as a subproject added: cache
    settings of its tests, probes of flags, its program."""
    problems = flag_problems(opts, build, standard)
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        settings = [line.split(":")[0] for line in cache if line.startswith("ODDRUN_")]
    # The library's own probe of the platform (ODDRUN_HAS_CLOCK_NANOSLEEP)
    # belongs; probes of flags and the tests' and packages' settings do not.
    extra = [s for s in settings if s.startswith(("ODDRUN_HAS", "ODDRUN_GTEST", "ODDRUN_FUZZ_RUNS",
                                                   "ODDRUN_RUN_TIMEOUT", "ODDRUN_MAINTAINER"))
             and s != "ODDRUN_HAS_CLOCK_NANOSLEEP"]
    if extra:
        problems.append(f"the caller's cache has {extra}")
    if os.path.exists(program_file(opts, os.path.join(build, "oddrun"), "oddrun")):
        problems.append("the caller's build made oddrun's program")
    return problems


def subdirectory_case(opts, tmp):
    """add_subdirectory of a checkout, at C++17 and C++20: the programs
    write exactly what they should, and oddrun is a quiet guest: the
    caller's install holds the caller's program alone, its build makes no
    package, no test and no program of oddrun's, and no file is compiled
    with oddrun's warnings, hardening, prefix maps or language level; with
    ODDRUN_INSTALL=ON the install rules come back."""
    def one(standard):
        build = build_caller(opts, tmp, f"c++{standard}", standard, "-DCALLER_VIA=subdirectory",
                             f"-DCALLER_ODDRUN_SOURCE={opts.source}")
        expect_programs(opts, build)
        problems = guest_problems(opts, build, standard)
        check(not problems, "; ".join(problems))
        prefix = os.path.join(tmp, f"prefix-{standard}")
        step("cmake", "--install", build, "--prefix", prefix)
        files = sorted(os.path.relpath(os.path.join(d, n), prefix)
                       for d, _, names in os.walk(prefix) for n in names)
        check(files == [os.path.join("bin", os.path.basename(program_file(opts, build, "caller")))],
              f"the caller's install holds {files}")
        check(not os.path.exists(os.path.join(build, "CPackConfig.cmake")),
              "the caller's build has a CPack configuration it did not ask for")
        tests = capture("ctest", "-N", cwd=build).stdout
        check("Total Tests: 1" in tests, f"the caller's build has tests of oddrun's:\n{tests}")
        return "output exact, a quiet guest"
    summary = each_standard(one)
    asked = build_caller(opts, tmp, "asked", "17", "-DCALLER_VIA=subdirectory",
                         f"-DCALLER_ODDRUN_SOURCE={opts.source}", "-DODDRUN_INSTALL=ON")
    prefix = os.path.join(tmp, "asked-prefix")
    step("cmake", "--install", asked, "--prefix", prefix)
    files = [os.path.relpath(os.path.join(d, n), prefix) for d, _, names in os.walk(prefix) for n in names]
    check("bin/oddrun" in files and "include/oddrun/console/console.h" in files,
          f"with ODDRUN_INSTALL=ON the caller's install holds {files}")
    return f"{summary}; with ODDRUN_INSTALL=ON, {len(files)} files installed"


def snapshot_repository(opts, tmp):
    """A git repository holding one commit of the checkout's files as they
    are now, committed or not."""
    repo = os.path.join(tmp, "oddrun.git")
    harness.copy_checkout(opts.source, repo)
    step("git", "-C", repo, "init", "-q", "-b", "main")
    step("git", "-C", repo, "add", "-A")
    step("git", "-C", repo, "-c", "user.name=test", "-c", "user.email=test@example.invalid",
         "commit", "-q", "-m", "snapshot")
    return repo


def fetch_case(opts, tmp):
    """FetchContent from a git repository of the checkout, at C++17 and
    C++20: the programs write exactly what they should."""
    repo = snapshot_repository(opts, tmp)
    def one(standard):
        build = build_caller(opts, tmp, f"c++{standard}", standard, "-DCALLER_VIA=fetch",
                             f"-DCALLER_ODDRUN_GIT=file://{repo}", "-DCALLER_ODDRUN_TAG=main")
        expect_programs(opts, build)
        return "output exact"
    return each_standard(one)


def pkgconfig_case(opts, tmp):
    """pkg-config against a fresh install: the caller's files compiled by
    hand with its flags, the caller's own include folder first, at C++17
    and C++20; the programs write exactly what they should."""
    if shutil.which("pkg-config") is None:
        raise Skipped("pkg-config is not installed (scripts/setup installs it)")
    config = install_prefix(opts, tmp)
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(os.path.dirname(os.path.dirname(config)),
                                                        "pkgconfig"))
    flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    version = step("pkg-config", "--modversion", "oddrun", env=env).stdout.strip()
    check(version == opts.version, f"pkg-config says version {version}")
    sources = {"example": os.path.join(opts.source, "examples", "main.cc"),
               "caller": os.path.join(CALLER, "caller.cc"), "early": os.path.join(CALLER, "early.cc")}
    def one(standard):
        for name, source in sources.items():
            program = os.path.join(tmp, f"{name}-{standard}")
            step(opts.compiler, f"-std=c++{standard}", "-Wall", "-Wextra", "-Werror",
                 "-I", os.path.join(CALLER, "include"), source, "-o", program, *flags)
            expect_output(opts, program, OUTPUT[name])
        return "output exact"
    return f"{' '.join(flags)}: {each_standard(one)}"


def windows_case(opts, tmp):
    """Cross-built with the project's toolchain file against the Windows
    install, found with -Doddrun_DIR as the README says, at C++17 and C++20;
    the programs run under Wine and write exactly what they should, CR LF
    line ends included."""
    toolchain = os.path.join(opts.source, "cmake", "mingw-w64-x86_64.cmake")
    config = install_prefix(opts, tmp)
    def one(standard):
        build = build_caller(opts, tmp, f"c++{standard}", standard,
                             f"-DCMAKE_TOOLCHAIN_FILE={toolchain}", f"-Doddrun_DIR={config}")
        expect_programs(opts, build)
        return "output exact under Wine"
    return each_standard(one)


def source_build(opts, tmp):
    return build_caller(opts, tmp, "caller", "17", "-DCALLER_VIA=subdirectory",
                        f"-DCALLER_ODDRUN_SOURCE={opts.source}")


def unsynced_terminal_case(opts, tmp):
    """A caller with std::ios::sync_with_stdio(false), on a terminal: each
    number shows at least half of its one-second pause before its line
    end."""
    build = source_build(opts, tmp)
    result = harness.run_on_terminal([program_file(opts, build, "unsynced")])
    check(result.status == 0, f"exit status {result.status}")
    check(result.out == b"1\n2\n3\n", f"the terminal showed {result.out!r}")
    gaps = []
    for at in (0, 2, 4):
        shown, line_end = result.times[at], result.times[at + 1]
        gaps.append(line_end - shown)
        check(line_end - shown >= 0.5, f"{result.out[at:at + 1]!r} showed {line_end - shown:.3f} s "
                                       f"before its line end: held back by the stream's buffer")
    return f"each number showed {min(gaps):.3f}..{max(gaps):.3f} s before its line end"


def write_calls(program):
    """How many write calls a run of the program on a terminal made."""
    result = harness.run_on_terminal([program, "count"])
    counts = [line for line in result.err.decode().splitlines() if line.startswith("syscw ")]
    check(result.status == 0 and len(counts) == 1, f"{program}: {result.status}, {result.err!r}")
    return int(counts[0].split()[1])


def idle_writes_case(opts, tmp):
    """A caller that links the library and never calls it writes 20000
    short lines to a terminal with as many write calls as without the
    library (from /proc/self/io)."""
    if not os.path.exists("/proc/self/io"):
        raise Skipped("no /proc/self/io here to count write calls")
    build = source_build(opts, tmp)
    alone = write_calls(program_file(opts, build, "idle_alone"))
    linked = write_calls(program_file(opts, build, "idle"))
    check(linked == alone, f"{linked} write calls with the library linked, {alone} without")
    return f"{linked} write calls with the library linked, as without it"


Case = harness.Case
CASES = {
    "package": Case(check=package_case, where="posix", label="package"),
    "examples": Case(check=examples_case, where="posix", label="package"),
    "version": Case(check=version_case, where="posix", label="package"),
    "subdirectory": Case(check=subdirectory_case, where="posix", label="package"),
    "fetch": Case(check=fetch_case, where="posix", label="package"),
    "pkgconfig": Case(check=pkgconfig_case, where="posix", label="package"),
    "windows": Case(check=windows_case, where="windows", label="package"),
    "unsynced_terminal": Case(check=unsynced_terminal_case, where="posix", label="package"),
    "idle_writes": Case(check=idle_writes_case, where="posix", label="package"),
}
# The cases that build the library from its sources.
FROM_SOURCE = {"subdirectory", "fetch", "unsynced_terminal", "idle_writes"}


if __name__ == "__main__":
    chosen = CASES
    if "--from-source-only" in sys.argv[1:]:
        sys.argv.remove("--from-source-only")
        chosen = {name: case for name, case in CASES.items() if name in FROM_SOURCE}
    sys.exit(harness.main(
        harness.in_temporary_folders(chosen),
        __doc__, harness.BUILD_OPTIONS))
