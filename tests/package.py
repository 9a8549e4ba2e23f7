#!/usr/bin/env python3
"""Checks of installation and of the packages.

Usage: package.py --case NAME --build BUILD_DIR --source SOURCE_DIR
                  --compiler CXX --version VERSION [--windows]
                  [--emulator COMMAND...]
       package.py --list [--windows] [--shared] [--no-debian]

Each case's docstring says what it checks; the builds of a caller's
project against the library are tests/consumer.py's.
"""
import glob
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import documents
import harness
from harness import (capture, check, development_files, imported_dlls, installed_files,
                     linked_library, lintian_tags, major_of, need, runtime_package,
                     shared_objects, step)

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll", "winmm.dll"}


def libdir_of(files, shared=False):
    """The library folder of an install: where the library went."""
    name = linked_library(shared)
    found = [os.path.dirname(f) for f in files if os.path.basename(f) == name]
    check(len(found) == 1, f"{name} installed {len(found)} times: {files}")
    return found[0]


def runtime_files(libdir, version):
    """What a shared build's runtime package holds, under a prefix."""
    package = runtime_package(version)
    return shared_objects(libdir, version) + [f"share/doc/{package}/changelog.Debian.gz",
                                              f"share/doc/{package}/copyright"]


def run_path(program):
    """The entries of a program's run path (DT_RUNPATH or DT_RPATH)."""
    dynamic = step("readelf", "-d", program).stdout
    found = [line.split("[", 1)[1].rsplit("]", 1)[0] for line in dynamic.splitlines()
             if "(RUNPATH)" in line or "(RPATH)" in line]
    return found[0].split(":") if found else []


PROGRAM_FILES = ["bin/oddrun", "share/doc/oddrun/changelog.Debian.gz",
                 "share/doc/oddrun/copyright", "share/man/man1/oddrun.1.gz"]
DOC_DEV_FILES = ["share/doc/liboddrun-dev/changelog.Debian.gz",
                 "share/doc/liboddrun-dev/copyright"]


def built_program(build, windows=False):
    """The program in a build folder of oddrun's own, laid out as an
    install: in its bin/."""
    return os.path.join(build, "bin", "oddrun.exe" if windows else "oddrun")


def install(build, prefix, *component):
    step("cmake", "--install", build, "--prefix", prefix, *component)
    return installed_files(prefix)


def install_case(opts, tmp):
    """cmake --install into a temporary prefix: the program, its manual page
    and documents, the headers under include/oddrun/, the library (a shared
    one with its SONAME link and documents), its CMake package and
    oddrun.pc, and nothing else; the installed program writes the
    transcript, run as a user runs it, with no environment's help in finding
    a shared library: by its run path, relative to itself, which holds no
    empty entry (the working folder) in the build folder or the install.
    Installed a second time into the same prefix, it still runs."""
    prefix = os.path.join(tmp, "prefix")
    files = install(opts.build, prefix)
    libdir = libdir_of(files, opts.shared)
    runtime = runtime_files(libdir, opts.version) if opts.shared else []
    expected = sorted(PROGRAM_FILES + DOC_DEV_FILES + runtime +
                      development_files(libdir, opts.shared))
    check(files == expected, f"installed {files}, expected {expected}")
    program = os.path.join(prefix, "bin", "oddrun")
    e2e = capture(sys.executable, os.path.join(HERE, "e2e.py"), "--case", "pipe", "--", program,
                  env=harness.as_a_user(), cwd=tmp)
    check(e2e.returncode == 0, f"the installed program: {e2e.stdout}")
    paths = {"build": run_path(built_program(opts.build)), "install": run_path(program)}
    expected_path = ["$ORIGIN/" + os.path.relpath(libdir, "bin")] if opts.shared else []
    for where, entries in paths.items():
        check(entries == expected_path,
              f"the {where}'s program has the run path {entries}, not {expected_path}")
    check(install(opts.build, prefix) == files and run_path(program) == paths["install"],
          "a second install changed the prefix")
    return (f"{len(files)} files installed, the library's in {libdir}; run path "
            f"{':'.join(paths['install']) or 'none'}; installed twice, {e2e.stdout.strip()}")


def install_folders_case(opts, tmp):
    """Install folders given as absolute paths, as GNUInstallDirs allows: a
    shared build configured with CMAKE_INSTALL_LIBDIR and
    CMAKE_INSTALL_INCLUDEDIR outside its prefix installs the library,
    oddrun.pc and the CMake package where those folders say. The program
    and the library, installed with another --prefix than the configured
    one, run: the program's one run path is that library folder as it is
    (the build folder's, $ORIGIN/<bin to the build's library folder>), and
    it writes the transcript as a user runs it, from /. oddrun.pc and the
    CMake package name the two folders, and a caller built with either
    runs. Configured for /usr and staged
    with DESTDIR, the program has no run path, in the build folder or
    staged, since the linker looks in /usr/lib/<multiarch> anyway."""
    prefix, libdir, includedir = (os.path.join(tmp, name) for name in ("prefix", "libs", "headers"))
    build = os.path.join(tmp, "build")
    step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja", "-DBUILD_SHARED_LIBS=ON",
         "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
         f"-DCMAKE_INSTALL_PREFIX={prefix}", f"-DCMAKE_INSTALL_LIBDIR={libdir}",
         f"-DCMAKE_INSTALL_INCLUDEDIR={includedir}")
    step("cmake", "--build", build)
    elsewhere = os.path.join(tmp, "elsewhere")
    for component in ("oddrun_program", "oddrun_runtime"):
        step("cmake", "--install", build, "--prefix", elsewhere, "--component", component)
    step("cmake", "--install", build, "--component", "oddrun_development")
    for folder, name in ((libdir, "liboddrun.so"), (libdir, "pkgconfig/oddrun.pc"),
                         (libdir, "cmake/oddrun/oddrunConfig.cmake"),
                         (includedir, "oddrun/console/console.h")):
        check(os.path.exists(os.path.join(folder, name)), f"no {name} in {folder}: "
              f"{[f for f in installed_files(tmp) if not f.startswith(('build/', 'system/'))]}")
    program = os.path.join(elsewhere, "bin", "oddrun")
    # The build folder is laid out as the install from /, where the two
    # folders part.
    in_build = os.path.join(build, os.path.relpath(os.path.join(prefix, "bin", "oddrun"), "/"))
    # The build folder's copy finds the build's library by a path relative to
    # itself (with "./" steps, room for the installed path).
    build_libdir = os.path.join(build, os.path.relpath(libdir, "/"))
    found = [os.path.normpath(entry.replace("$ORIGIN", os.path.dirname(in_build)))
             for entry in run_path(in_build)]
    check(found == [build_libdir] and run_path(in_build)[0].startswith("$ORIGIN/"),
          f"the build folder's program has the run path {run_path(in_build)}, which leads to "
          f"{found}, not to {build_libdir} by a path relative to it")
    check(run_path(program) == [libdir], f"the installed program has the run path "
                                         f"{run_path(program)}, not {[libdir]}")
    e2e = capture(sys.executable, os.path.join(HERE, "e2e.py"), "--case", "pipe", "--", program,
                  env=harness.as_a_user(), cwd="/")
    check(e2e.returncode == 0, f"the installed program: {e2e.stdout}")
    env = dict(harness.as_a_user(), PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"))
    flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    check(f"-I{includedir}" in flags and f"-L{libdir}" in flags,
          f"oddrun.pc gives {flags}, not the folders {includedir} and {libdir}")
    app = os.path.join(tmp, "app")
    step(opts.compiler, "-std=c++17", os.path.join(HERE, "caller", "app.cc"), "-o", app, *flags,
         f"-Wl,-rpath,{libdir}")
    ran = capture(app, text=False, env=harness.as_a_user())
    check(ran.returncode == 0 and ran.stdout == b"21 and 114514\nok\n",
          f"the caller built with oddrun.pc wrote {ran.stdout!r}")
    # The CMake package, found in that folder, names the two folders too.
    caller = os.path.join(tmp, "caller")
    step("cmake", "-S", os.path.join(HERE, "caller"), "-B", caller, "-G", "Ninja",
         f"-DCMAKE_CXX_COMPILER={opts.compiler}", "-DCMAKE_BUILD_TYPE=Release",
         f"-Doddrun_DIR={os.path.join(libdir, 'cmake', 'oddrun')}")
    step("cmake", "--build", caller, "--target", "app")
    ran = capture(os.path.join(caller, "app"), text=False, env=harness.as_a_user())
    check(ran.returncode == 0 and ran.stdout == b"21 and 114514\nok\n",
          f"the caller built with the CMake package wrote {ran.stdout!r}")

    system = os.path.join(tmp, "system")
    step("cmake", "-S", opts.source, "-B", system, "-G", "Ninja", "-DBUILD_SHARED_LIBS=ON",
         "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
         "-DCMAKE_INSTALL_PREFIX=/usr")
    step("cmake", "--build", system)
    staged = os.path.join(tmp, "staged")
    step("cmake", "--install", system, "--component", "oddrun_program",
         env=dict(os.environ, DESTDIR=staged))
    for where, path in (("build folder's", built_program(system)),
                        ("staged", os.path.join(staged, "usr", "bin", "oddrun"))):
        check(run_path(path) == [], f"configured for /usr, the {where} program has the run "
                                    f"path {run_path(path)}")
    return (f"library in {libdir}; installed into another prefix, run path {libdir} (the "
            f"build folder's {run_path(in_build)[0]}), "
            f"{e2e.stdout.strip()}; pkg-config: {' '.join(flags)}; the CMake package's caller "
            f"runs; for /usr: no run path")


def install_folders_pinned_case(opts, tmp):
    """Where a file in an absolute install folder points at a relative one
    (a table: the library folder absolute and the headers' relative; the
    program's absolute and the shared library's relative), or the headers'
    folder is absolute, which CMake installs relative to the prefix, an
    install with another --prefix than the configured one stops, saying why
    and how to install, and writes nothing; into the configured prefix it
    installs."""
    rows = [
        ("the library folder absolute", ["-DCMAKE_INSTALL_LIBDIR={tmp}/libs"],
         "its library folder {tmp}/libs is absolute, and its package files there name the "
         "headers' folder include, which lies below the prefix"),
        ("the headers' folder absolute", ["-DCMAKE_INSTALL_INCLUDEDIR={tmp}/headers"],
         "its headers' folder {tmp}/headers is absolute"),
        ("the program's folder absolute", ["-DCMAKE_INSTALL_BINDIR={tmp}/programs"],
         "its program folder {tmp}/programs is absolute and the program's run path names the "
         "library folder lib/"),
    ]
    seen = []
    # One build folder, configured again for each row, as a user would: the
    # folders of the row before are dropped from its cache first.
    build = os.path.join(tmp, "build")
    for index, (name, settings, reason) in enumerate(rows):
        row = os.path.join(tmp, str(index))
        prefix, elsewhere = (os.path.join(row, part) for part in ("prefix", "elsewhere"))
        step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja", "-DBUILD_SHARED_LIBS=ON",
             "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
             "-DODDRUN_BENCH=OFF", "-UCMAKE_INSTALL_LIBDIR", "-UCMAKE_INSTALL_INCLUDEDIR",
             "-UCMAKE_INSTALL_BINDIR", f"-DCMAKE_INSTALL_PREFIX={prefix}",
             *(setting.format(tmp=row) for setting in settings))
        step("cmake", "--build", build)
        result = capture("cmake", "--install", build, "--prefix", elsewhere)
        said = harness.refused(result, f"oddrun cannot be installed into {elsewhere}: this build "
                                       f"was configured for the prefix {prefix}, and "
                                       + reason.format(tmp=row), f"{name}: cmake --install")
        check("Nothing was installed. Install it there" in said, f"{name}: {said[-1000:]}")
        written = installed_files(row) if os.path.isdir(row) else []
        check(not written, f"{name}: the refused install wrote {written}")
        step("cmake", "--install", build)
        check(installed_files(row) != [], f"{name}: the install into {prefix} wrote nothing")
        seen.append(f"{name}: refused")
    return "; ".join(seen) + f" ({said[said.index('oddrun cannot'):][:300]})"


def readme_removal(opts, build, prefix, tmp):
    """Runs the README's removal as it stands, for the install from `build`
    into `prefix` (the README's build/default and ~/.local)."""
    command = documents.command(opts.source, documents.README_COMMANDS["remove"])
    harness.shell(command.replace("build/default", build).replace("~/.local", prefix), tmp,
                  os.environ)


def path_without(tmp, left_out):
    """A folder of links to every program on PATH but those whose name
    left_out(name) is true, for a PATH as a host without them has."""
    tools = os.path.join(tmp, "bin")
    os.makedirs(tools)
    for folder in os.environ["PATH"].split(os.pathsep):
        for name in os.listdir(folder) if os.path.isdir(folder) else []:
            if not left_out(name) and not os.path.lexists(os.path.join(tools, name)):
                os.symlink(os.path.join(folder, name), os.path.join(tools, name))
    return tools


def next_release_day(opts):
    """The day the release cases date a next release: two days after the
    newest entry of the changelog."""
    newest = changelog_dates(opts.source)[0]
    return time.strftime("%Y-%m-%d", time.gmtime(
        time.mktime(time.strptime(newest, "%Y-%m-%d")) + 2 * 86400))


def removal_case(opts, tmp):
    """The README's removal of an install, run as it stands for each build
    folder installed from: a static install, a shared one, and both in one
    prefix (removed in the order installed, and in the other), leave no file
    or folder of oddrun's in the prefix, and keep every file and folder it
    held before, another tool's empty folder too, though the prefix's own
    path names oddrun."""
    builds = {}
    for form in ("static", "shared"):
        builds[form] = os.path.join(tmp, form)
        step("cmake", "-S", opts.source, "-B", builds[form], "-G", "Ninja",
             f"-DCMAKE_CXX_COMPILER={opts.compiler}", "-DCMAKE_BUILD_TYPE=Release",
             f"-DBUILD_SHARED_LIBS={'ON' if form == 'shared' else 'OFF'}")
        step("cmake", "--build", builds[form])
    others = ["bin/other", "include/other.h", "share/doc/other/README"]
    empty = "share/applications"  # another tool's folder, empty

    def everything(prefix):
        return sorted(os.path.relpath(os.path.join(folder, name), prefix)
                      for folder, folders, names in os.walk(prefix) for name in folders + names)
    seen = []
    for installed, removed in ((["static"], ["static"]), (["shared"], ["shared"]),
                               (["static", "shared"], ["static", "shared"]),
                               (["static", "shared"], ["shared", "static"])):
        prefix = os.path.join(tmp, "oddrun-prefix-" + "-".join(installed + removed))
        for name in others:
            os.makedirs(os.path.dirname(os.path.join(prefix, name)), exist_ok=True)
            open(os.path.join(prefix, name), "w").close()
        os.makedirs(os.path.join(prefix, empty))
        before = everything(prefix)
        for form in installed:
            step("cmake", "--install", builds[form], "--prefix", prefix)
        check(len(installed_files(prefix)) > len(others), f"nothing installed into {prefix}")
        for form in removed:
            readme_removal(opts, builds[form], prefix, tmp)
        left = everything(prefix)
        check(not [path for path in left if "oddrun" in path],
              f"installed {' and '.join(installed)}, removed {' then '.join(removed)}: "
              f"left {left}")
        check(sorted(installed_files(prefix)) == sorted(others),
              f"the removal took more than oddrun's: {installed_files(prefix)} left")
        taken = sorted(set(before) - set(left))
        check(not taken, f"the removal took folders that were there before: {taken}")
        seen.append(f"{'+'.join(installed)} removed {' then '.join(removed)}")
    return f"nothing of oddrun's left: {'; '.join(seen)}"


def removal_upgrade_case(opts, tmp):
    """A shared install of the next patch release over this one, in place:
    the README's removal with the newer build folder's list leaves, of
    oddrun's, only the older one's library file, as the README says;
    removing the older install with its own list first, then the newer,
    leaves nothing of oddrun's."""
    major, minor, patch = (int(part) for part in opts.version.split("."))
    newer = f"{major}.{minor}.{patch + 1}"
    sources = {opts.version: opts.source,
               newer: release_copy(opts, tmp, newer, next_release_day(opts))}
    builds = {}
    for version, source in sources.items():
        builds[version] = os.path.join(tmp, f"build-{version}")
        step("cmake", "-S", source, "-B", builds[version], "-G", "Ninja",
             f"-DCMAKE_CXX_COMPILER={opts.compiler}", "-DCMAKE_BUILD_TYPE=Release",
             "-DBUILD_SHARED_LIBS=ON", "-DODDRUN_BENCH=OFF")
        step("cmake", "--build", builds[version])
    seen = []
    for order in ([newer], [opts.version, newer]):
        prefix = os.path.join(tmp, "prefix-" + "-".join(order))
        for version in sources:
            step("cmake", "--install", builds[version], "--prefix", prefix)
        for version in order:
            readme_removal(opts, builds[version], prefix, tmp)
        left = installed_files(prefix)
        wanted = ([f for f in left if f.endswith(f"/liboddrun.so.{opts.version}")]
                  if order == [newer] else [])
        check(left == wanted and (order != [newer] or len(wanted) == 1),
              f"removed {' then '.join(order)}: left {left}")
        seen.append(f"removed {' then '.join(order)}: left {left or 'nothing'}")
    return "; ".join(seen)


MAN_SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "STANDARD OUTPUT",
                "EXIT STATUS", "EXAMPLES", "COPYRIGHT", "SEE ALSO")


def manpage_case(opts, tmp):
    """The manual page renders with man --warnings and no warning, with
    every section and the copyright holder and licence."""
    need("man")
    page = os.path.join(opts.build, "doc", "oddrun.1")
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    result = capture("man", "--warnings", "-l", page, env=env)
    check(result.returncode == 0 and not result.stderr,
          f"man reported: {result.stderr or result.returncode}")
    for section in MAN_SECTIONS:
        check(section in result.stdout, f"the page has no {section} section")
    check("The oddrun developers" in result.stdout and "MIT" in result.stdout,
          "the page names no copyright holder or licence")
    return "renders without warnings"


def manpage_example_case(opts, tmp):
    """The pipeline in the page's examples, run as shown with this build's
    oddrun first on PATH: it keeps the odd numbers, paced."""
    need("man")
    page = os.path.join(opts.build, "doc", "oddrun.1")
    env = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")
    shown = capture("man", "-l", page, env=env).stdout
    examples = shown.split("\nEXAMPLES\n", 1)[-1].split("\nCOPYRIGHT\n", 1)[0]
    lines = [line.strip() for line in examples.splitlines() if "|" in line and "oddrun" in line]
    check(len(lines) == 1, f"the examples show {len(lines)} pipelines: {lines}")
    command = lines[0]
    # The page's line as a user would type it, with this build's oddrun first
    # on PATH and Debian's own tools after it.
    env = dict(os.environ,
               PATH=f"{os.path.dirname(built_program(opts.build))}{os.pathsep}{os.environ['PATH']}")
    start = time.monotonic()
    shell = subprocess.Popen(["sh", "-c", command], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, env=env)
    arrived = [(line, time.monotonic() - start) for line in shell.stdout]
    status = shell.wait()
    odd = [b"%d\n" % n for n in range(21, 50, 2)]
    check(status == 0, f"{command!r} exited {status}")
    check([line for line, _ in arrived] == odd, f"{command!r} wrote {[l for l, _ in arrived]}")
    spread = arrived[-1][1] - arrived[0][1]
    check(spread >= 20.0, f"{command!r}: the first line came only {spread:.3f} s before the last "
                          f"(at {arrived[0][1]:.3f} s): the lines were held back")
    return f"{command!r}: the 15 odd numbers, first at {arrived[0][1]:.3f} s, last {spread:.3f} s later"


def make_packages(build, tmp, generator, pattern, count):
    """Runs cpack; checks that it made `count` packages, each with a
    checksum file beside it that sha256sum -c accepts."""
    result = capture("cpack", "-G", generator, "-B", tmp, cwd=build)
    made = sorted(glob.glob(os.path.join(tmp, pattern)))
    check(result.returncode == 0 and len(made) == count,
          f"cpack -G {generator} made {made}: {result.stdout}{result.stderr}")
    for package in made:
        checksum = package + ".sha256"
        check(os.path.isfile(checksum), f"no {os.path.basename(checksum)} beside the package")
        with open(package, "rb") as packed, open(checksum) as listed:
            expected = f"{hashlib.sha256(packed.read()).hexdigest()}  {os.path.basename(package)}\n"
            written = listed.read()
        check(written == expected, f"{os.path.basename(checksum)} holds {written!r}, "
                                   f"not {expected!r}: the package's bare name and its hash")
        verified = capture("sha256sum", "-c", os.path.basename(checksum), cwd=tmp)
        check(verified.returncode == 0 and verified.stdout.strip().endswith(": OK"),
              f"sha256sum -c {os.path.basename(checksum)}: {verified.stdout}{verified.stderr}")
    return made


# A maintainer other than the default, to see the setting reach every place.
TEST_MAINTAINER = "Test Maintainer <test-maintainer@example.invalid>"


def synopses(version):
    """What dpkg -l shows of each package."""
    return {
        "oddrun": "paced transcript of numbers on the console",
        runtime_package(version): "paced console output functions for C++",
        "liboddrun-dev": "paced console output functions for C++ (development files)",
    }


def multi_arch(version):
    """Each package's Multi-Arch field."""
    return {"oddrun": [], runtime_package(version): ["Multi-Arch: same"],
            "liboddrun-dev": ["Multi-Arch: same"]}


def changelog_dates(source):
    """The day of each release in doc/changelog.in, the newest first."""
    with open(os.path.join(source, "doc", "changelog.in")) as changelog:
        return [line.rsplit("  ", 1)[1].strip() for line in changelog
                if line.startswith(" -- @ODDRUN_MAINTAINER@  ")]


def deb_case(opts, tmp):
    """The deb fixture: a shared build of its own with another maintainer,
    first configured for the default prefix (where cpack -G DEB is
    refused), then for /usr, where cpack -G DEB makes oddrun,
    liboddrun<major> and liboddrun-dev, each with a checksum; the refusals
    of that build with a PATH that lacks dpkg-shlibdeps, and of a static
    build, are kept for the deb_refused_* cases, and each package is
    unpacked for the others."""
    need("lintian")
    need("dpkg-shlibdeps")
    folder = harness.fixture_folder(opts, "deb", fresh=True)
    build = os.path.join(folder, "build")
    step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja", "-DBUILD_SHARED_LIBS=ON",
         "-DCMAKE_BUILD_TYPE=Release", f"-DODDRUN_MAINTAINER={TEST_MAINTAINER}")
    step("cmake", "--build", build)
    said = {"prefix": refused_packing(build, os.path.join(tmp, "elsewhere"))}
    step("cmake", "-DCMAKE_INSTALL_PREFIX=/usr", build)
    step("cmake", "--build", build)
    said["shlibdeps"] = refused_without_shlibdeps(build, tmp)
    said["static"] = refused_packing(opts.build, os.path.join(tmp, "static"))
    debs = make_packages(build, os.path.join(folder, "debs"), "DEB", "*.deb", 3)
    packages = {}
    for deb in debs:
        name = capture("dpkg-deb", "-f", deb, "Package").stdout.strip()
        root = os.path.join(folder, "roots", name)
        os.makedirs(root)
        check(capture("dpkg-deb", "-x", deb, root).returncode == 0, f"dpkg-deb -x {deb} failed")
        packages[name] = {"deb": deb, "root": root}
    with open(os.path.join(folder, "deb.json"), "w") as record:
        json.dump({"packages": packages, "said": said}, record)
    return f"{', '.join(os.path.basename(d) for d in debs)}, each with a checksum"


def refused_packing(build, out):
    """cpack -G DEB in `build` into `out`: its status, what it said and the
    packages it made, for a case to judge."""
    result = capture("cpack", "-G", "DEB", "-B", out, cwd=build)
    return {"status": result.returncode, "said": harness.said(result),
            "made": glob.glob(os.path.join(out, "*.deb"))}


def deb_fixture(opts):
    """The deb fixture's record: each package's .deb and unpacked root, and
    the refusals."""
    with open(os.path.join(harness.fixture_folder(opts, "deb"), "deb.json")) as record:
        return json.load(record)


def deb_field(deb, *fields):
    """The control fields of `deb`: one field's value alone, or several as
    "Field: value" lines."""
    return capture("dpkg-deb", "-f", deb, *fields).stdout


def deb_names_case(opts, tmp):
    """The packages are oddrun, liboddrun<major> and liboddrun-dev, each
    packed as NAME_VERSION-1_ARCH.deb and at that version."""
    packages = deb_fixture(opts)["packages"]
    check(set(packages) == set(synopses(opts.version)), f"the packages are {sorted(packages)}")
    arch = capture("dpkg", "--print-architecture").stdout.strip()
    for name, package in packages.items():
        check(os.path.basename(package["deb"]) == f"{name}_{opts.version}-1_{arch}.deb",
              f"{name} is packed as {os.path.basename(package['deb'])}")
        version = deb_field(package["deb"], "Version").strip()
        check(version == f"{opts.version}-1", f"{name} is version {version}, not {opts.version}-1")
    return f"{', '.join(sorted(packages))}, at {opts.version}-1 for {arch}"


def deb_lintian_case(opts, tmp):
    """lintian --pedantic says nothing of the packages beyond the
    archive-upload tags and the two that CPack leaves."""
    debs = [package["deb"] for package in deb_fixture(opts)["packages"].values()]
    allowed = lintian_tags(*debs)
    return f"{', '.join(sorted(os.path.basename(d) for d in debs))}: lintian says only {allowed}"


def deb_descriptions_case(opts, tmp):
    """Each control file has the package's own synopsis as its
    Description's first line, and its long description does not repeat it."""
    shown = synopses(opts.version)
    for name, package in deb_fixture(opts)["packages"].items():
        control = deb_field(package["deb"], "Package", "Description")
        synopsis = [line for line in control.splitlines()
                    if line.startswith("Description: ")][0].split(": ", 1)[1]
        check(synopsis == shown[name], f"{name}'s synopsis is {synopsis!r}, not {shown[name]!r}")
        check(control.count(shown[name]) == 1,
              f"{name}'s long description repeats its synopsis:\n{control}")
    return "each package's own synopsis, once"


def deb_multi_arch_case(opts, tmp):
    """Both library packages are Multi-Arch: same; oddrun has no such field."""
    fields = multi_arch(opts.version)
    for name, package in deb_fixture(opts)["packages"].items():
        multiarch = [line for line in deb_field(package["deb"], "Package", "Multi-Arch").splitlines()
                     if line.startswith("Multi-Arch:")]
        check(multiarch == fields[name], f"{name} has {multiarch}, not {fields[name]}")
    return "both libraries Multi-Arch: same, the program none"


def changelog_of(package, name):
    with gzip.open(os.path.join(package["root"], "usr", "share", "doc", name,
                                "changelog.Debian.gz"), "rt") as changelog:
        return changelog.read()


def trailers_of(text):
    return [line for line in text.splitlines() if line.startswith(" -- ")]


def deb_maintainer_case(opts, tmp):
    """The control files name the build's maintainer, and so does every
    entry of each changelog, which begins with this version."""
    for name, package in deb_fixture(opts)["packages"].items():
        maintainer = deb_field(package["deb"], "Maintainer").strip()
        check(maintainer == TEST_MAINTAINER, f"{name}'s control file names {maintainer!r}")
        text = changelog_of(package, name)
        check(text.startswith(f"oddrun ({opts.version}-1) "),
              f"{name}'s changelog begins {text.splitlines()[0]!r}")
        trailers = trailers_of(text)
        check(trailers and all(line.startswith(f" -- {maintainer}  ") for line in trailers),
              f"the changelog's trailers {trailers} do not each name the maintainer "
              f"{maintainer!r}")
    return f"every control file and changelog entry names {TEST_MAINTAINER}"


def deb_changelog_dates_case(opts, tmp):
    """Each changelog has an entry for each release, each with its own day."""
    dates = changelog_dates(opts.source)
    for name, package in deb_fixture(opts)["packages"].items():
        stated = [time.strftime("%Y-%m-%d", time.strptime(line.rsplit("  ", 1)[1],
                                                            "%a, %d %b %Y %H:%M:%S +0000"))
                  for line in trailers_of(changelog_of(package, name))]
        check(stated == dates, f"{name}'s changelog entries are dated {stated}, not each with "
                               f"its own day {dates}")
    return f"entries dated {', '.join(dates)}"


def deb_copyright_case(opts, tmp):
    """Each package's copyright file names the Expat licence."""
    for name, package in deb_fixture(opts)["packages"].items():
        with open(os.path.join(package["root"], "usr", "share", "doc", name,
                               "copyright")) as copyright_file:
            check("License: Expat" in copyright_file.read(),
                  f"{name}'s copyright file names no Expat licence")
    return "each names the Expat licence"


def deb_contents(opts):
    """Each package's files below usr/, and the library folder."""
    packages = deb_fixture(opts)["packages"]
    contents = {name: [os.path.relpath(f, "usr") for f in installed_files(package["root"])]
                for name, package in packages.items()}
    return packages, contents, libdir_of(contents["liboddrun-dev"], shared=True)


def deb_files_case(opts, tmp):
    """Each package holds exactly its files: the program and its documents;
    the shared object and its links; the headers, the link to the library,
    the CMake package and the pkg-config file."""
    _, contents, libdir = deb_contents(opts)
    runtime = runtime_package(opts.version)
    expected = {"oddrun": PROGRAM_FILES,
                "liboddrun-dev": sorted(DOC_DEV_FILES + development_files(libdir, shared=True)),
                runtime: sorted(runtime_files(libdir, opts.version))}
    for name, files in expected.items():
        check(contents[name] == files, f"{name} holds {contents[name]}, expected {files}")
    return f"{runtime} holds {', '.join('/usr/' + f for f in expected[runtime])}"


def deb_depends_case(opts, tmp):
    """liboddrun-dev depends on exactly this liboddrun<major>, and oddrun on
    it at this version or a later one, so that the library can be upgraded
    alone."""
    packages = deb_fixture(opts)["packages"]
    runtime = runtime_package(opts.version)
    wanted = {"oddrun": f"{runtime} (>= {opts.version}-1)",
              "liboddrun-dev": f"{runtime} (= {opts.version}-1)"}
    for name, dependency in wanted.items():
        depends = deb_field(packages[name]["deb"], "Depends").strip()
        check(dependency in depends.split(", "),
              f"{name} depends on {depends!r}, not on {dependency}")
    return "; ".join(f"{name} on {dependency}" for name, dependency in wanted.items())


def deb_shlibs_case(opts, tmp):
    """liboddrun<major> has a shlibs file that asks for this version or
    later, and the ldconfig trigger."""
    runtime, major = runtime_package(opts.version), major_of(opts.version)
    control = os.path.join(tmp, "runtime-control")
    step("dpkg-deb", "-e", deb_fixture(opts)["packages"][runtime]["deb"], control)
    with open(os.path.join(control, "shlibs")) as shlibs, \
            open(os.path.join(control, "triggers")) as triggers:
        shlibs_line, trigger = shlibs.read().strip(), triggers.read().strip()
    check(shlibs_line == f"liboddrun {major} {runtime} (>= {opts.version}-1)",
          f"{runtime}'s shlibs file says {shlibs_line!r}")
    check(trigger == "activate-noawait ldconfig", f"{runtime}'s triggers say {trigger!r}")
    return f"{shlibs_line!r}, {trigger!r}"


def packaged_elf(opts):
    """The packaged program and shared object."""
    packages, _, libdir = deb_contents(opts)
    runtime = runtime_package(opts.version)
    return (os.path.join(packages["oddrun"]["root"], "usr", "bin", "oddrun"),
            os.path.join(packages[runtime]["root"], "usr", libdir,
                         f"liboddrun.so.{opts.version}"))


def deb_run_path_case(opts, tmp):
    """/usr/bin/oddrun has no run path: the linker finds its library anyway."""
    program, _ = packaged_elf(opts)
    check(run_path(program) == [], f"/usr/bin/oddrun has the run path {run_path(program)}, "
                                   "where the linker finds its library anyway")
    return "no run path"


def deb_stripped_case(opts, tmp):
    """The packaged program and library are stripped, without a .comment
    section."""
    for what, path in zip(("program", "library"), packaged_elf(opts)):
        sections = capture("readelf", "-W", "-S", path).stdout
        check(".comment" not in sections, f"the packaged {what} has a .comment section")
        check(".symtab" not in sections, f"the packaged {what} is not stripped")
    return "both stripped, no .comment"


def deb_soname_case(opts, tmp):
    """The packaged shared object's SONAME is liboddrun.so.<major>."""
    _, library = packaged_elf(opts)
    soname = capture("readelf", "-d", library).stdout
    major = major_of(opts.version)
    check(f"Library soname: [liboddrun.so.{major}]" in soname,
          f"the library's dynamic section:\n{soname}")
    return f"SONAME liboddrun.so.{major}"


def deb_manpage_case(opts, tmp):
    """The packaged manual page's header names this version."""
    root = deb_fixture(opts)["packages"]["oddrun"]["root"]
    with gzip.open(os.path.join(root, "usr", "share", "man", "man1", "oddrun.1.gz"),
                   "rt") as page:
        header = page.readline()
    check(f'"oddrun {opts.version}"' in header, f"the manual page's header is {header!r}")
    return f"header {header.strip()!r}"


def refusal_case(kind, says, start, stop, why):
    """A deb_refused_* case: the fixture's refusal `kind` exited non-zero,
    made no package and said `says`; its verdict quotes what it said from
    `start` to `stop`."""
    def refused(opts, tmp):
        said = deb_fixture(opts)["said"][kind]
        check(said["status"] != 0 and says in said["said"] and not said["made"],
              f"{why}: cpack -G DEB exited {said['status']} and made {said['made']}: "
              f"{said['said'][-1500:]}")
        text = said["said"]
        begin = text.find(start) if start in text else 0
        end = text.find(stop, begin)
        return f"{why}: {text[begin:end if end >= 0 else len(text)]}"
    refused.__doc__ = f"cpack -G DEB {why} fails, saying {says!r}, and makes no package."
    return refused


def zip_case(opts, tmp):
    """cpack -G ZIP in a static build makes one archive, with a checksum
    beside it, holding the stripped .exe, README.txt, LICENSE.txt and
    THIRD-PARTY-NOTICES.txt in one top folder, with CR LF line ends; every
    .exe in it imports no DLL but the system's and those beside it, as its
    README.txt says (that the program needs no other file); the .exe carries
    the version resource and an application manifest (asInvoker, supported
    on Windows 10 and 11), as Windows reads them. In a shared build cpack
    makes no .zip, and says why."""
    if opts.shared:
        out = os.path.join(tmp, "zip")
        result = capture("cpack", "-G", "ZIP", "-B", out, cwd=opts.build)
        said = harness.said(result)
        made = glob.glob(os.path.join(out, "*.zip"))
        check(result.returncode != 0 and "comes from a static build" in said and not made,
              f"a shared build's cpack -G ZIP exited {result.returncode} and made {made}: "
              f"{said[-1000:]}")
        return "a shared build: " + said[said.index("The .zip"):said.index("BUILD_SHARED")]
    archive, = make_packages(opts.build, tmp, "ZIP", "*.zip", 1)
    check(os.path.basename(archive) == f"oddrun-{opts.version}-win64.zip",
          f"the archive is named {os.path.basename(archive)}")
    with zipfile.ZipFile(archive) as z:
        names = {os.path.basename(n): n for n in z.namelist() if not n.endswith("/")}
        top = f"oddrun-{opts.version}-win64/"
        expected_files = {"oddrun.exe", "README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"}
        check(sorted(names.values()) == sorted(top + name for name in expected_files),
              f"the archive holds {z.namelist()}, not these in one folder {top}: {expected_files}")
        check(z.namelist() == sorted(z.namelist()), f"members out of order: {z.namelist()}")
        for text in ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
            data = z.read(names[text])
            check(data.count(b"\n") > 0 and data.count(b"\n") == data.count(b"\r\n"),
                  f"{text} does not have CR LF line ends")
        check(b"MIT License" in z.read(names["LICENSE.txt"]), "LICENSE.txt is not the licence")
        notices = z.read(names["THIRD-PARTY-NOTICES.txt"]).decode()
        for part in ("mingw-w64 project", "Lucent Technologies", "David M. Gay",
                     "winpthreads", "Lockless Inc."):
            check(part in notices, f"THIRD-PARTY-NOTICES.txt has no notice of {part}")
        readme = z.read(names["README.txt"]).decode()
        check(f"oddrun {opts.version}" in readme,
              f"README.txt does not state version {opts.version}")
        z.extractall(os.path.join(tmp, "documents"), [names["README.txt"],
                                                      names["THIRD-PARTY-NOTICES.txt"]])
        check_windows_documents(os.path.join(tmp, "documents", top), shared=False)
        inside = {os.path.basename(n).lower() for n in z.namelist()}
        for exe in (n for n in z.namelist() if n.lower().endswith(".exe")):
            with open(os.path.join(tmp, "member.exe"), "wb") as member:
                member.write(z.read(exe))
            lacking = imported_dlls(os.path.join(tmp, "member.exe")) - SYSTEM_DLLS - inside
            check(not lacking, f"{exe} imports {sorted(lacking)}, which the .zip lacks")
        z.extractall(tmp)
    exe = os.path.join(tmp, names["oddrun.exe"])
    probe = os.path.join(opts.build, "tests", "version_probe.exe")
    shown = capture(*opts.emulator, probe, os.path.basename(exe), cwd=os.path.dirname(exe))
    check(shown.returncode == 0, f"the version probe: {shown.stderr.strip()}")
    resource, _, manifest = shown.stdout.partition("manifest:\n")
    version = dict(line.split("=", 1) for line in resource.splitlines() if "=" in line)
    for part in ('<requestedExecutionLevel level="asInvoker"',
                 '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'):
        check(part in manifest, f"oddrun.exe's manifest has no {part}: {manifest!r}")
    numeric = opts.version + ".0" * (3 - opts.version.count("."))
    expected_version = {
        "fixed FileVersion": numeric, "fixed ProductVersion": numeric,
        "FileVersion": opts.version, "ProductVersion": opts.version,
        "ProductName": "oddrun", "OriginalFilename": "oddrun.exe",
        "CompanyName": "The oddrun developers",
    }
    for name, value in expected_version.items():
        check(version.get(name) == value, f"oddrun.exe's {name} is {version.get(name)!r}, not {value!r}")
    check(version.get("FileDescription"), "oddrun.exe has no FileDescription")
    check("The oddrun developers" in version.get("LegalCopyright", "")
          and "MIT" in version.get("LegalCopyright", ""),
          f"oddrun.exe's LegalCopyright is {version.get('LegalCopyright')!r}")
    objdump = shutil.which("x86_64-w64-mingw32-objdump")
    headers = capture(objdump, "-h", exe).stdout
    check(".debug" not in headers, "oddrun.exe has debug sections")
    check("no symbols" in capture(objdump, "-t", exe).stdout, "oddrun.exe has symbols")
    return (f"{os.path.basename(archive)} ({os.path.getsize(archive)} bytes, checksum verified) "
            f"holds the stripped oddrun.exe ({os.path.getsize(exe)} bytes, version "
            f"{version['FileVersion']}), {', '.join(sorted(set(names) - {'oddrun.exe'}))}")


def refused_without_shlibdeps(build, tmp):
    """cpack -G DEB in `build` with a PATH that lacks dpkg-shlibdeps, as
    refused_packing records it."""
    tools = path_without(tmp, lambda name: name == "dpkg-shlibdeps")
    out = os.path.join(tmp, "without-shlibdeps")
    result = capture("cpack", "-G", "DEB", "-B", out, cwd=build, env=dict(os.environ, PATH=tools))
    return {"status": result.returncode, "said": harness.said(result),
            "made": glob.glob(os.path.join(out, "*.deb"))}


def callers_link(opts, project, prefix, tmp, name):
    """Configures the caller's project against `prefix` at each build type
    and with none; checks that a Debug caller links the Debug archive and
    every other the optimised one; returns what each took."""
    picked = []
    for build_type in ("Debug", "Release", "RelWithDebInfo", "MinSizeRel", ""):
        caller = os.path.join(tmp, f"caller-{name.replace(' ', '-')}-{build_type or 'none'}")
        step("cmake", "-S", project, "-B", caller, "-G", "Ninja",
             f"-DCMAKE_CXX_COMPILER={opts.compiler}", f"-DCMAKE_BUILD_TYPE={build_type}",
             f"-DCMAKE_PREFIX_PATH={prefix}")
        commands = step("ninja", "-C", caller, "-t", "commands", "app").stdout
        took = sorted(set(re.findall(r"liboddrund?\.a", commands)))
        wanted = ["liboddrund.a" if build_type == "Debug" else "liboddrun.a"]
        check(took == wanted, f"with {name} installed, a caller built as "
                              f"{build_type or 'no build type'} links {took}, not {wanted}")
        picked.append(f"{build_type or 'none'}: {took[0]}")
    return picked


def configurations_case(opts, tmp):
    """A Ninja Multi-Config build installed --config Debug, then --config
    Release, into one prefix: liboddrund.a and liboddrun.a both remain,
    each imported configuration names its own archive, and so does its
    pkg-config file: oddrund.pc the Debug one, oddrun.pc the Release one, and
    a program built with either runs. A CMake caller built as Debug links
    the Debug archive; as Release, RelWithDebInfo, MinSizeRel or with no
    build type, the Release one. In a shared multi-configuration build
    folder, each configuration's program finds its own library."""
    build = os.path.join(tmp, "build")
    step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja Multi-Config",
         f"-DCMAKE_CXX_COMPILER={opts.compiler}")
    prefix = os.path.join(tmp, "prefix")
    for config in ("Debug", "Release"):
        step("cmake", "--build", build, "--config", config)
        step("cmake", "--install", build, "--config", config, "--prefix", prefix,
             "--component", "oddrun_development")
    files = installed_files(prefix)
    archives = sorted(os.path.basename(f) for f in files if f.endswith(".a"))
    check(archives == ["liboddrun.a", "liboddrund.a"], f"the prefix holds {archives}")
    cmake_dir = [os.path.dirname(f) for f in files if f.endswith("oddrunConfig.cmake")][0]
    for config, archive in (("debug", "liboddrund.a"), ("release", "liboddrun.a")):
        with open(os.path.join(prefix, cmake_dir, f"oddrun-static-targets-{config}.cmake")) as targets:
            text = targets.read()
        named = sorted({word.rsplit("/", 1)[-1].rstrip('"') for word in text.split()
                        if word.rstrip('"').endswith(".a")})
        check(named == [archive],
              f"oddrun-static-targets-{config}.cmake names {named}, not {archive}")
    # Each configuration's pkg-config file names its own archive, and a
    # program built with it links and runs.
    linked = []
    for name, archive in (("oddrund", "-loddrund"), ("oddrun", "-loddrun")):
        pc = [f for f in files if os.path.basename(f) == f"{name}.pc"]
        check(len(pc) == 1, f"the prefix holds {len(pc)} {name}.pc")
        env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(prefix, os.path.dirname(pc[0])))
        flags = step("pkg-config", "--cflags", "--libs", name, env=env).stdout.split()
        check(archive in flags, f"{name}.pc links {flags}, not {archive}")
        program = os.path.join(tmp, name)
        step(opts.compiler, "-std=c++17", os.path.join(HERE, "caller", "app.cc"), "-o", program,
             *flags)
        ran = capture(program, text=False)
        check(ran.returncode == 0 and ran.stdout == b"21 and 114514\nok\n",
              f"the program built with {name}.pc wrote {ran.stdout!r}")
        linked.append(f"{name}.pc: {archive}")
    # A CMake caller of each build type, and of none, links the Release
    # archive, and a Debug caller the Debug one.
    project = os.path.join(tmp, "caller")
    shutil.copytree(os.path.join(HERE, "caller"), project)
    picked = callers_link(opts, project, prefix, tmp, "Debug and Release")
    # A shared multi-configuration build folder holds a tree laid out as an
    # install for each configuration, in which the program finds its library.
    shared = os.path.join(tmp, "shared")
    step("cmake", "-S", opts.source, "-B", shared, "-G", "Ninja Multi-Config",
         f"-DCMAKE_CXX_COMPILER={opts.compiler}", "-DBUILD_SHARED_LIBS=ON")
    found = []
    for config in ("Debug", "Release"):
        step("cmake", "--build", shared, "--config", config, "--target", "oddrun")
        program = built_program(os.path.join(shared, config))
        resolved = [line.strip() for line in step("ldd", program).stdout.splitlines()
                    if "liboddrun" in line]
        check(len(resolved) == 1 and "not found" not in resolved[0],
              f"the {config} program of a multi-configuration build folder: {resolved}")
        found.append(f"{config}: {resolved[0].split(' => ')[0]}")
    return (f"{', '.join(archives)} side by side, each configuration its own; "
            f"{', '.join(linked)}, each builds a program that runs; CMake callers: "
            f"{', '.join(picked)}; a shared multi-configuration folder's programs find "
            f"{', '.join(found)}")


# The tools of Debian's that a host of another system lacks.
DEBIAN_TOOLS = re.compile(r"(dpkg|apt|lintian|debootstrap|debsig|debconf)")


def without_debian_case(opts, tmp):
    """On a host without dpkg or any other Debian tool (a PATH without
    them), the native presets configure (dev, default, dev-shared, deb and
    debian), each that registers tests saying in its log that the Debian
    cases are left out, and none lists a case that runs Debian's tools."""
    env = dict(os.environ, PATH=path_without(tmp, DEBIAN_TOOLS.match))
    seen = []
    for preset in ("dev", "default", "dev-shared", "deb", "debian"):
        build = os.path.join(tmp, preset)
        result = capture("cmake", "--preset", preset, "-B", build, "-DODDRUN_BENCH=OFF",
                         cwd=opts.source, env=env)
        check(result.returncode == 0,
              f"cmake --preset {preset} without Debian's tools: {harness.said(result)[-2000:]}")
        listed = capture("ctest", "--test-dir", build, "-N", env=env).stdout
        debian = re.findall(r"Test +#\d+: ((?:debian|package\.deb|package\.releases)\S*)", listed)
        check(not debian, f"cmake --preset {preset} without Debian's tools lists {debian}")
        if "Total Tests: 0" in listed:  # a build without tests leaves none out
            seen.append(f"{preset} (no tests)")
            continue
        said = re.search(r"oddrun: left out debian\.\* and the package cases of the \.deb "
                         r"packages: ([^\n]*)", result.stdout)
        check(said, f"cmake --preset {preset} said nothing of the Debian cases: "
                    f"{result.stdout[-2000:]}")
        seen.append(preset)
    return f"{', '.join(seen)} configure; each with tests says {said.group(0)!r}"


def optimised_configurations_case(opts, tmp):
    """With a Debug install and one optimised install of another build type
    in one prefix (no Release beside them but the Release row's), a CMake
    caller built as Debug links the Debug archive, and one built as
    Release, RelWithDebInfo, MinSizeRel or with no build type the optimised
    one: Release first, then RelWithDebInfo, then MinSizeRel."""
    build = os.path.join(tmp, "build")
    step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja Multi-Config",
         f"-DCMAKE_CXX_COMPILER={opts.compiler}",
         "-DCMAKE_CONFIGURATION_TYPES=Debug;Release;RelWithDebInfo;MinSizeRel")
    project = os.path.join(tmp, "caller")
    shutil.copytree(os.path.join(HERE, "caller"), project)
    seen = []
    for optimised in ("Release", "RelWithDebInfo", "MinSizeRel"):
        prefix = os.path.join(tmp, f"prefix-{optimised}")
        for config in ("Debug", optimised):
            step("cmake", "--build", build, "--config", config)
            step("cmake", "--install", build, "--config", config, "--prefix", prefix,
                 "--component", "oddrun_development")
        picked = callers_link(opts, project, prefix, tmp, f"Debug and {optimised}")
        seen.append(f"Debug and {optimised}: {', '.join(picked)}")
    return "; ".join(seen)


def changelog_case(opts, tmp):
    """Copies of the checkout whose changelog is wrong one way each (a table):
    an entry on top for another version than project(VERSION)'s, a second
    entry of the same day or an older one above an earlier release's, and
    an entry without its maintainer line: configuring each stops, saying
    what is wrong, so that no package ships such a changelog. A next
    release's entry on top, newer than the one below it, configures, and
    the manual page is dated with it, the newest."""
    major, minor, patch = (int(part) for part in opts.version.split("."))
    other = f"{major}.{minor}.{patch + 1}"
    top = f"oddrun ({opts.version}-1) "
    newest = changelog_dates(opts.source)[0]

    def entry(version, day, trailer=True):
        return (f"oddrun ({version}-1) unstable; urgency=medium\n\n  * A release.\n\n"
                + (f" -- @ODDRUN_MAINTAINER@  {day}\n\n" if trailer else ""))

    def later(days):
        return time.strftime("%Y-%m-%d", time.gmtime(
            time.mktime(time.strptime(newest, "%Y-%m-%d")) + days * 86400))
    table = [  # (what, version to release, the changelog from the current one, message)
        ("another version's entry on top", opts.version,
         lambda text: f"oddrun ({other}-1) " + text[len(top):],
         f"not with an entry for {opts.version}"),
        ("a second entry of the same day", other, lambda text: entry(other, newest) + text,
         "is not older than the one above it"),
        ("an older entry above", other, lambda text: entry(other, later(-1)) + text,
         "is not older than the one above it"),
        ("an entry without its maintainer line", other,
         lambda text: entry(other, later(1), trailer=False) + text,
         "each entry ends with one"),
        ("the next release's entry on top", other, lambda text: entry(other, later(1)) + text,
         None),
    ]
    seen = []
    for index, (what, version, change, message) in enumerate(table):
        checkout = os.path.join(tmp, f"oddrun-{index}")
        harness.copy_checkout(opts.source, checkout)
        changelog = os.path.join(checkout, "doc", "changelog.in")
        with open(changelog) as entries:
            text = entries.read()
        check(text.startswith(top), f"doc/changelog.in does not begin with {top!r}")
        with open(changelog, "w") as entries:
            entries.write(change(text))
        lists = os.path.join(checkout, "CMakeLists.txt")
        with open(lists) as top_lists:
            stated = top_lists.read()
        with open(lists, "w") as top_lists:
            top_lists.write(stated.replace(f"project(oddrun VERSION {opts.version} ",
                                           f"project(oddrun VERSION {version} "))
        build = os.path.join(tmp, f"build-{index}")
        result = capture("cmake", "-S", checkout, "-B", build, "-G", "Ninja",
                         f"-DCMAKE_CXX_COMPILER={opts.compiler}")
        if message is None:
            check(result.returncode == 0,
                  f"{what}: configuring failed: {harness.said(result)[-800:]}")
            with open(os.path.join(build, "doc", "oddrun.1")) as page:
                header = page.readline()
            check(f" {later(1)} " in header,
                  f"{what}: the manual page is dated {header!r}, not {later(1)}")
            seen.append(f"{what}: the manual page dated {later(1)}")
            continue
        harness.refused(result, message, f"{what}: configuring")
        seen.append(f"{what}: stops, '{message}'")
    return "; ".join(seen)


def test_presets_case(opts, tmp):
    """Copies of the checkout with a test preset that picks tests by name, by
    its filter's include and by its exclude (a table): configuring the
    tests stops, naming the preset, since no preset may hide from its suite
    what the build registers."""
    seen = []
    for way in ("include", "exclude"):
        checkout = os.path.join(tmp, f"oddrun-{way}")
        harness.copy_checkout(opts.source, checkout)
        presets_file = os.path.join(checkout, "CMakePresets.json")
        with open(presets_file) as listed:
            presets = json.load(listed)
        presets["testPresets"].append({"name": f"by-name-{way}", "configurePreset": "dev",
                                       "filter": {way: {"name": "^e2e\\."}}})
        with open(presets_file, "w") as listed:
            json.dump(presets, listed, indent=2)
        result = capture("cmake", "-S", checkout, "-B", os.path.join(tmp, f"build-{way}"),
                         "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
                         "-DODDRUN_TESTS=ON")
        wanted = f"the test preset by-name-{way} picks tests by name"
        harness.refused(result, wanted, f"a preset with a filter's {way} by name: configuring")
        seen.append(f"{way}: '{wanted}'")
    return "; ".join(seen)


# What the Windows documents say of what the program needs, by the form
# of the build they come with.
WINDOWS_DOCUMENTS = {
    False: {"README.txt": "The program needs no other files",
            "THIRD-PARTY-NOTICES.txt": "oddrun.exe is linked statically"},
    True: {"README.txt": "The program needs the DLLs beside it, oddrun.dll",
           "THIRD-PARTY-NOTICES.txt": "oddrun.exe and oddrun.dll are linked"},
}


def check_windows_documents(folder, shared):
    """The README.txt and notices in `folder` describe the form they come
    with, and not the other; each title is underlined at its own length,
    and no placeholder of the build's is left in them."""
    for name, said in WINDOWS_DOCUMENTS[shared].items():
        with open(os.path.join(folder, name), encoding="utf-8") as document:
            lines = document.read().splitlines()
        for title, under in zip(lines, lines[1:]):
            if re.fullmatch(r"=+", under):
                check(len(under) == len(title), f"{name}: the title {title!r} is underlined "
                                                f"with {len(under)} '=', not {len(title)}")
        text = " ".join(" ".join(lines).split())
        left = re.findall(r"@[A-Z_]+@", text)
        check(not left, f"{name} still holds the placeholders {left}")
        check(said in text, f"a {'shared' if shared else 'static'} build's {name} does not say "
                            f"{said!r}")
        other = WINDOWS_DOCUMENTS[not shared][name]
        check(other not in text, f"a {'shared' if shared else 'static'} build's {name} says "
                                 f"{other!r}")


OTHER_PROGRAM = """#include <iostream>
#include <string>
int main() { std::cout << std::string("other") << std::endl; return 0; }
"""


def windows_beside_case(opts, tmp):
    """A shared Windows install into a bin/ that already holds another
    program and the C++ runtime's DLLs it loads: the DLLs there are kept as
    they were (the install says so), oddrun.exe runs with them, and after
    the README's removal the other program and its DLLs are there as before
    and it still runs under Wine, and nothing of oddrun's is left."""
    prefix = os.path.join(tmp, "prefix")
    bin_dir = os.path.join(prefix, "bin")
    os.makedirs(bin_dir)
    source = os.path.join(tmp, "other.cc")
    with open(source, "w") as text:
        text.write(OTHER_PROGRAM)
    other = os.path.join(bin_dir, "other.exe")
    step(opts.compiler, source, "-o", other)
    # The other program's own copies of the runtime DLLs it loads (those it
    # imports, and theirs), each told apart from oddrun's by bytes appended
    # past its image.
    search = step(opts.compiler, "-print-search-dirs").stdout
    dirs = re.search(r"^libraries: =(.*)$", search, re.M).group(1).split(":")
    theirs, wanted = {}, sorted(imported_dlls(other) - SYSTEM_DLLS)
    while wanted:
        dll = wanted.pop()
        found = next(os.path.join(d, dll) for d in dirs if os.path.isfile(os.path.join(d, dll)))
        with open(found, "rb") as original:
            theirs[dll] = original.read() + b"the other program's copy"
        with open(os.path.join(bin_dir, dll), "wb") as copy:
            copy.write(theirs[dll])
        wanted += sorted(imported_dlls(found) - SYSTEM_DLLS - set(theirs) - set(wanted))
    check(theirs, f"other.exe imports no runtime DLL: {imported_dlls(other)}")
    runs = harness.as_a_user_runs(opts.emulator)
    ran = capture(*runs, other, text=False, env=harness.as_a_user())
    check(ran.returncode == 0 and ran.stdout.startswith(b"other"),
          f"before the install, other.exe exited {ran.returncode}: {ran.stdout[:40]!r}")
    before = installed_files(prefix)
    installed = step("cmake", "--install", opts.build, "--prefix", prefix)
    for dll, data in theirs.items():
        with open(os.path.join(bin_dir, dll), "rb") as kept:
            check(kept.read() == data, f"the install overwrote the other program's {dll}")
        check(f"Kept: {os.path.join(bin_dir, dll)}" in installed.stdout,
              f"the install did not say it kept {dll}: {installed.stdout[-2000:]}")
    ran = capture(*runs, os.path.join(bin_dir, "oddrun.exe"), "--version", text=False,
                  env=harness.as_a_user())
    check(ran.returncode == 0 and ran.stdout.startswith(b"1\r\n"),
          f"oddrun.exe beside the other program's DLLs exited {ran.returncode}: "
          f"{ran.stdout[:40]!r}")
    readme_removal(opts, opts.build, prefix, tmp)
    check(installed_files(prefix) == before,
          f"after the removal the prefix holds {installed_files(prefix)}, not {before}")
    ran = capture(*runs, other, text=False, env=harness.as_a_user())
    check(ran.returncode == 0 and ran.stdout.startswith(b"other"),
          f"after the removal, other.exe exited {ran.returncode}: {ran.stdout[:40]!r}")
    return (f"kept {', '.join(sorted(theirs))}; oddrun.exe ran with them; after the removal "
            f"other.exe still runs")


def windows_clang_case(opts, tmp):
    """Both forms built for Windows with clang, by the toolchain file
    cmake/clang-mingw-w64-x86_64.cmake, and installed: the static archive's
    directive names only oddrun's names (tests/directive.py), the shared
    install carries the C++ runtime's DLLs its programs import, and each
    installed oddrun.exe writes the transcript under Wine as a user runs
    it."""
    toolchain = os.path.join(opts.source, "cmake", "clang-mingw-w64-x86_64.cmake")
    seen, runs = [], {}
    for form in ("static", "shared"):
        build, prefix = os.path.join(tmp, f"build-{form}"), os.path.join(tmp, f"prefix-{form}")
        step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja", "--toolchain", toolchain,
             "-DCMAKE_BUILD_TYPE=Release", "-DODDRUN_BENCH=OFF",
             f"-DBUILD_SHARED_LIBS={'ON' if form == 'shared' else 'OFF'}")
        step("cmake", "--build", build)
        files = install(build, prefix)
        said = ""
        if form == "static":
            archive = os.path.join(prefix, "lib", "liboddrun.a")
            said = step(sys.executable, os.path.join(HERE, "directive.py"), "names",
                        os.path.join(opts.source, API_NAMES), "x86_64-w64-mingw32-nm",
                        "x86_64-w64-mingw32-objcopy", "x86_64-w64-mingw32-ar",
                        archive).stdout.strip()
        else:
            beside = {os.path.basename(f).lower() for f in files if f.startswith("bin/")}
            for program in ("bin/oddrun.exe", "bin/oddrun.dll"):
                lacking = imported_dlls(os.path.join(prefix, program)) - SYSTEM_DLLS - beside
                check(not lacking, f"clang's {program} imports {sorted(lacking)}, which bin/ "
                                   "lacks")
            said = f"bin/ holds {', '.join(sorted(beside))}"
        # Each form's 30-second run goes on while the next builds.
        runs[form] = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "e2e.py"), "--windows", "--case", "pipe", "--",
             *harness.as_a_user_runs(opts.emulator), os.path.join(prefix, "bin", "oddrun.exe")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
            env=harness.as_a_user(), cwd=tmp)
        seen.append(f"{form}: {said}")
    for form, run in runs.items():
        out, _ = run.communicate()
        check(run.returncode == 0, f"clang's installed {form} oddrun.exe: {out}")
        seen.append(f"{form}: {out.strip()}")
    return "; ".join(seen)


def windows_prefix_case(opts, tmp):
    """cmake --install of the Windows build into a prefix (a mingw sysroot,
    say): bin/oddrun.exe, the headers in include/, the library in lib/ and
    the documents in share/doc/oddrun/, nothing at its top; a shared build's
    oddrun.dll in bin/, with the C++ runtime's DLLs that the two import,
    every one that oddrun.dll imports imported by oddrun.exe too.
    Every program in bin/ imports no DLL but the system's and those beside
    it; oddrun.exe exports nothing, and the installed oddrun.exe writes the
    transcript under Wine with no WINEPATH. README.txt and the notices say what the program needs and
    how it is linked, as that build's form has it (check_windows_documents)."""
    prefix = os.path.join(tmp, "prefix")
    files = install(opts.build, prefix)
    runtime = sorted(f for f in files if f.startswith("bin/lib") and f.endswith(".dll"))
    library = ["bin/oddrun.dll", "lib/liboddrun.dll.a"] if opts.shared else ["lib/liboddrun.a"]
    expected = sorted(["bin/oddrun.exe"]
                      + development_files("lib", opts.shared, os.path.basename(library[-1]))
                      + library[:-1] + runtime + ["share/doc/oddrun/LICENSE.txt",
                      "share/doc/oddrun/README.txt", "share/doc/oddrun/THIRD-PARTY-NOTICES.txt"])
    check(files == expected, f"the prefix holds {files}, expected {expected}")
    check(bool(runtime) == opts.shared, f"the prefix's bin/ holds {runtime}")
    check_windows_documents(os.path.join(prefix, "share", "doc", "oddrun"), opts.shared)
    beside = {os.path.basename(f).lower() for f in files if f.startswith("bin/")}
    for program in (f for f in files if f.startswith("bin/")):
        lacking = imported_dlls(os.path.join(prefix, program)) - SYSTEM_DLLS - beside
        check(not lacking, f"{program} imports {sorted(lacking)}, which bin/ lacks")
    exported = harness.dll_exports(os.path.join(prefix, "bin", "oddrun.exe"))
    check(not exported, f"oddrun.exe exports {exported}")
    if opts.shared:
        # One C++ runtime in the process: the program's is oddrun.dll's, not
        # a copy of its own linked in.
        shared_runtime = imported_dlls(os.path.join(prefix, "bin", "oddrun.dll")) - SYSTEM_DLLS
        own = shared_runtime - imported_dlls(os.path.join(prefix, "bin", "oddrun.exe"))
        check(shared_runtime and not own,
              f"oddrun.exe does not import {sorted(own)}, which oddrun.dll imports: it carries "
              "a C++ runtime of its own")
    e2e = capture(sys.executable, os.path.join(HERE, "e2e.py"), "--windows", "--case", "pipe",
                  "--", *harness.as_a_user_runs(opts.emulator),
                  os.path.join(prefix, "bin", "oddrun.exe"), env=harness.as_a_user(), cwd=tmp)
    check(e2e.returncode == 0, f"the installed oddrun.exe: {e2e.stdout}")
    return (f"{len(files)} files under bin/, include/, lib/ and share/doc/oddrun/; "
            f"bin/ holds {', '.join(sorted(beside))}; {e2e.stdout.strip()}")


def program_links_library(opts, build):
    """Whether the build's program needs the shared library (or, for
    Windows, oddrun.dll and the C++ runtime's DLLs) to run; fails the case
    if it needs one without the other."""
    program = built_program(build, opts.windows)
    if not opts.windows:
        return harness.needs_shared_oddrun(program)
    dlls = imported_dlls(program) - SYSTEM_DLLS
    check(dlls in (set(), {"oddrun.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll"}),
          f"oddrun.exe imports {sorted(dlls)}")
    return bool(dlls)


def reconfigured_case(opts, tmp):
    """One build folder configured static, then shared, then static again
    (with the project's toolchain file for Windows): each build's program
    links the library, and on Windows the C++ runtime, as the setting of
    that configure says, not as the first one did."""
    build = os.path.join(tmp, "build")
    toolchain = ([f"--toolchain={os.path.join(opts.source, 'cmake', 'mingw-w64-x86_64.cmake')}"]
                 if opts.windows else [])
    step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         *toolchain)
    seen = []
    for shared in (False, True, False):
        step("cmake", f"-DBUILD_SHARED_LIBS={'ON' if shared else 'OFF'}", build)
        step("cmake", "--build", build, "--target", "oddrun")
        links = program_links_library(opts, build)
        check(links == shared, f"configured with BUILD_SHARED_LIBS={shared}, the program "
                               f"{'does not link' if shared else 'links'} the shared library")
        seen.append("shared" if links else "static")
    return f"the program linked {', then '.join(seen)}, as each configure said"


def pkgconfig_prefixes_case(opts, tmp):
    """The pkg-config file, installed into /usr (staged with DESTDIR, as the
    packages are), gives `-loddrun` alone: its include and library folders
    are the system's, which pkg-config leaves out; into a folder below /usr
    (/usr/local/oddrun), it names that folder's. Installed into a prefix
    of one's own and then moved elsewhere, it names the folders where it now
    lies, and the README's program builds with it and runs."""
    need("pkg-config")
    staged = os.path.join(tmp, "staged")
    step("cmake", "--install", opts.build, "--prefix", "/usr", "--component",
         "oddrun_development", env=dict(os.environ, DESTDIR=staged))
    env = harness.pkg_config_env(staged)
    flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    check(flags == ["-loddrun"], f"installed into /usr, oddrun.pc gives {flags}, not -loddrun")
    below = os.path.join(tmp, "below")
    step("cmake", "--install", opts.build, "--prefix", "/usr/local/oddrun", "--component",
         "oddrun_development", env=dict(os.environ, DESTDIR=below))
    prefix = step("pkg-config", "--variable=prefix", "oddrun",
                  env=harness.pkg_config_env(below)).stdout.strip()
    check(os.path.realpath(prefix) == os.path.join(below, "usr", "local", "oddrun"),
          f"installed into /usr/local/oddrun (staged in {below}), oddrun.pc says "
          f"prefix={prefix}")
    first = os.path.join(tmp, "first")
    step("cmake", "--install", opts.build, "--prefix", first, "--component", "oddrun_development")
    moved = os.path.join(tmp, "moved", "elsewhere")
    os.makedirs(os.path.dirname(moved))
    os.rename(first, moved)
    env = harness.pkg_config_env(moved)
    moved_flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    folders = [os.path.realpath(f[2:]) for f in moved_flags if f.startswith(("-I", "-L"))]
    check(len(folders) == 2 and all(f.startswith(moved + os.sep) for f in folders),
          f"moved to {moved}, oddrun.pc gives {moved_flags}")
    program = os.path.join(tmp, "app")
    step(opts.compiler, "-std=c++17", os.path.join(HERE, "caller", "app.cc"), "-o", program,
         *moved_flags)
    ran = capture(program, text=False)
    check(ran.returncode == 0 and ran.stdout == b"21 and 114514\nok\n",
          f"the program built from the moved prefix wrote {ran.stdout!r}")
    return (f"into /usr: {' '.join(flags)}; moved from its prefix: folders under the new place, "
            f"the README's program runs")


def release_copy(opts, tmp, version, day):
    """A copy of the checkout made into the release `version` by
    CONTRIBUTING.md's steps 1 and 2: the version in project(VERSION), and a
    new entry for it on top of doc/changelog.in, dated `day`, the earlier
    entries as they were; for a new major version, also step 3's: the
    version the README's examples ask for (lines of tests/caller/). Returns
    its folder."""
    checkout = os.path.join(tmp, f"oddrun-{version}")
    harness.copy_checkout(opts.source, checkout)
    lists = os.path.join(checkout, "CMakeLists.txt")
    with open(lists) as top:
        text = top.read()
    stated = f"project(oddrun VERSION {opts.version} "
    check(stated in text, f"CMakeLists.txt has no {stated!r}")
    with open(lists, "w") as top:
        top.write(text.replace(stated, f"project(oddrun VERSION {version} "))
    old_major, new_major = major_of(opts.version), major_of(version)
    if new_major != old_major:
        asked = re.compile(rf"\boddrun {old_major}\.0\b")
        for name in ("README.md", "tests/caller/CMakeLists.txt",
                     "tests/caller/lib/callerConfig.cmake"):
            with open(os.path.join(checkout, name)) as document:
                text = document.read()
            check(asked.search(text), f"{name} asks for no oddrun {old_major}.0")
            with open(os.path.join(checkout, name), "w") as document:
                document.write(asked.sub(f"oddrun {new_major}.0", text))
    changelog = os.path.join(checkout, "doc", "changelog.in")
    with open(changelog) as entries:
        text = entries.read()
    with open(changelog, "w") as entries:
        entries.write(f"oddrun ({version}-1) unstable; urgency=medium\n\n"
                      f"  * The release {version}, made by the release steps.\n\n"
                      f" -- @ODDRUN_MAINTAINER@  {day}\n\n" + text)
    return checkout


# The function a minor release adds in package.releases, by the release
# steps: its declaration, its definition, and its name in the API's list.
ADDED_FUNCTION = {
    "util/util.h": ("#endif  // ODDRUN_UTIL_UTIL_H_",
                    "// Returns 3 * n, modulo 2^32.\n"
                    "ODDRUN_API std::int32_t triple(std::int32_t n);\n\n"
                    "#endif  // ODDRUN_UTIL_UTIL_H_"),
    "util/util.cc": (None, "\nstd::int32_t triple(std::int32_t n) {\n"
                           "  return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) * 3U);\n"
                           "}\n"),
}
API_NAMES = "doc/liboddrun.names"


def add_function(checkout):
    """Step 3 of a minor release: the new function in its header and source
    (ADDED_FUNCTION), without its name in the API's list yet."""
    for name, (before, text) in ADDED_FUNCTION.items():
        path = os.path.join(checkout, name)
        with open(path) as source:
            content = source.read()
        check(before is None or before in content, f"{name} has no {before!r}")
        with open(path, "w") as source:
            source.write(content.replace(before, text) if before else content + text)


def minor_release_steps(checkout):
    """The ABI and names steps of a minor release that adds a function, in a
    shared build of `checkout` as CONTRIBUTING.md says: library.names fails,
    naming the API's list, until the function is added there; library.abi
    fails, giving the command that renews the record, until that command
    has run; then both pass. Where library.abi cannot compare (the record
    is another architecture's, and it skips, saying so), the names steps
    alone are checked, and what is returned says so. Returns what they
    said."""
    build = os.path.join(checkout, "build", "dev-shared")
    step("cmake", "--preset", "dev-shared", "-DODDRUN_BENCH=OFF", cwd=checkout)
    step("cmake", "--build", build, "--target", "oddrun_lib")

    def library_checks():
        return capture("ctest", "--test-dir", build, "-R", r"^library\.(abi|names)$", "-V")
    before = library_checks()
    names_said = re.search(r"FAIL \S+ offers _Z6triplei, which is not one of the API's names in "
                           r"(\S+)", before.stdout)
    check(before.returncode != 0 and names_said
          and names_said.group(1) == os.path.join(checkout, API_NAMES),
          f"library.names did not name {API_NAMES} for the new function: {before.stdout[-3000:]}")
    cannot_compare = re.search(r"skipped: (\S+ records an? \S+ build; \S+ is \S+)", before.stdout)
    renew = re.search(r"renew the record[^\n]*\n\S*:?\s*(abidw [^\n]*> \S+)", before.stdout)
    check(renew or cannot_compare,
          f"library.abi gave no command that renews the record: {before.stdout[-3000:]}")
    with open(os.path.join(checkout, API_NAMES), "a") as names:
        names.write("triple\n")
    if renew:
        harness.shell(renew.group(1), checkout, os.environ)
    after = library_checks()
    check(after.returncode == 0, f"after the steps: {after.stdout[-3000:]}")
    if not renew:
        return (f"library.names named {API_NAMES}; library.abi's steps left out, as it "
                f"cannot compare here ({cannot_compare.group(1)})")
    return f"library.names named {API_NAMES}, library.abi gave {renew.group(1).split(' >')[0]!r}"


def major_release_steps(checkout):
    """The ABI step of a major release, in a shared build of `checkout` as
    CONTRIBUTING.md says: library.abi fails on the new SONAME, giving the
    command that renews the record, until that command has run; then it
    passes. Where it cannot compare (the record is another architecture's),
    it skips, and what is returned says so."""
    build = os.path.join(checkout, "build", "dev-shared")
    step("cmake", "--preset", "dev-shared", "-DODDRUN_BENCH=OFF", cwd=checkout)
    step("cmake", "--build", build, "--target", "oddrun_lib")

    def abi_check():
        return capture("ctest", "--test-dir", build, "-R", r"^library\.abi$", "-V")
    before = abi_check()
    cannot_compare = re.search(r"skipped: (\S+ records an? \S+ build; \S+ is \S+)", before.stdout)
    if cannot_compare:
        return f"library.abi's steps left out, as it cannot compare here ({cannot_compare.group(1)})"
    renew = re.search(r"renew the record for the new major version:\n\S*:?\s*(abidw [^\n]*> \S+)",
                      before.stdout)
    check(before.returncode != 0 and renew,
          f"library.abi did not fail on the new SONAME with the renewing command: "
          f"{before.stdout[-3000:]}")
    harness.shell(renew.group(1), checkout, os.environ)
    after = abi_check()
    check(after.returncode == 0, f"library.abi after the record's renewal: {after.stdout[-3000:]}")
    return f"library.abi failed on the new SONAME, then passed after {renew.group(1).split(' >')[0]!r}"


def releases_case(opts, tmp):
    """The next patch release and the next major one, each made in a copy of
    the checkout by CONTRIBUTING.md's release steps (release_copy): each
    configures, builds and passes the package and caller cases that depend
    on the version (package.deb and its rows, lintian's among them,
    consumer.package* and
    consumer.pkgconfig), in
    which every name that follows from the version is derived from it: the
    runtime package liboddrun<major>, the SONAME, the version callers ask
    for; and the earlier entry keeps its own date in the packages'
    changelogs. Between them, the next minor release, which adds a
    function by the same steps and those of minor_release_steps, whose
    library cases it passes. The major release also takes
    major_release_steps: library.abi fails on its SONAME until the record
    is renewed, as the message says."""
    major, minor, patch = (int(part) for part in opts.version.split("."))
    day = next_release_day(opts)
    results = []
    for version, adds in ((f"{major}.{minor}.{patch + 1}", False),
                          (f"{major}.{minor + 1}.0", True), (f"{major + 1}.0.0", False)):
        checkout = release_copy(opts, tmp, version, day)
        if adds:
            # Its names follow from the version as the patch release's do;
            # what it adds is checked by the library's own cases.
            add_function(checkout)
            results.append(f"{version}: {minor_release_steps(checkout)}")
            continue
        build = os.path.join(checkout, "build", "dev")
        step("cmake", "--preset", "dev", "-DODDRUN_BENCH=OFF", cwd=checkout)
        step("cmake", "--build", build, "--target", "oddrun", "oddrun_lib", "oddrun_docs")
        tests = step("ctest", "--test-dir", build, "-R",
                     r"^(package\.deb.*|consumer\.package.*|consumer\.pkgconfig)$",
                     "--output-on-failure", "-V", "-j", "4")
        ran = re.search(r"(\d+)% tests passed, (\d+) tests failed out of (\d+)", tests.stdout)
        check(ran and ran.group(2) == "0" and int(ran.group(3)) >= 7,
              f"{version}: {tests.stdout[-3000:]}")
        deb = re.search(r"ok deb_lintian: (.*?lintian says only \[[^]]*\])", tests.stdout)
        check(deb, f"{version}: package.deb_lintian said no verdict")
        results.append(f"{version}: {ran.group(3)} cases passed; {deb.group(1)}")
        if int(major_of(version)) != major:
            results.append(f"{version}: {major_release_steps(checkout)}")
    return f"released on {day}: {'; '.join(results)}"


Case = harness.Case
CASES = {
    "install": Case(check=install_case, where="posix", label="package"),
    # Builds the shared library itself.
    "install_folders": Case(check=install_folders_case, where="posix", label="package",
                            forms="static"),
    # Builds the shared library itself, for each row.
    "install_folders_pinned": Case(check=install_folders_pinned_case, where="posix",
                                   label="package", forms="static"),
    # Builds both forms itself.
    "removal": Case(check=removal_case, where="posix", label="package", forms="static"),
    # Builds the next patch release from a copy itself.
    "removal_upgrade": Case(check=removal_upgrade_case, where="posix", label="package",
                            forms="static"),
    "manpage": Case(check=manpage_case, where="posix", label="package", forms="static"),
    "manpage_example": Case(check=manpage_example_case, where="posix", label="slow",
                            forms="static"),
    # Builds the packages' shared library itself, for the deb_* cases.
    "deb": Case(check=deb_case, where="posix", label="package", forms="static", setup="deb",
                debian=True),
    "deb_names": Case(check=deb_names_case, where="posix", label="package", forms="static",
                      needs="deb", debian=True),
    "deb_lintian": Case(check=deb_lintian_case, where="posix", label="package", forms="static",
                        needs="deb", debian=True),
    "deb_descriptions": Case(check=deb_descriptions_case, where="posix", label="package", forms="static",
                             needs="deb", debian=True),
    "deb_multi_arch": Case(check=deb_multi_arch_case, where="posix", label="package", forms="static",
                           needs="deb", debian=True),
    "deb_maintainer": Case(check=deb_maintainer_case, where="posix", label="package", forms="static",
                           needs="deb", debian=True),
    "deb_changelog_dates": Case(check=deb_changelog_dates_case, where="posix", label="package", forms="static",
                                needs="deb", debian=True),
    "deb_copyright": Case(check=deb_copyright_case, where="posix", label="package", forms="static",
                          needs="deb", debian=True),
    "deb_files": Case(check=deb_files_case, where="posix", label="package", forms="static",
                      needs="deb", debian=True),
    "deb_depends": Case(check=deb_depends_case, where="posix", label="package", forms="static",
                        needs="deb", debian=True),
    "deb_shlibs": Case(check=deb_shlibs_case, where="posix", label="package", forms="static",
                       needs="deb", debian=True),
    "deb_run_path": Case(check=deb_run_path_case, where="posix", label="package", forms="static",
                         needs="deb", debian=True),
    "deb_stripped": Case(check=deb_stripped_case, where="posix", label="package", forms="static",
                         needs="deb", debian=True),
    "deb_soname": Case(check=deb_soname_case, where="posix", label="package", forms="static",
                       needs="deb", debian=True),
    "deb_manpage": Case(check=deb_manpage_case, where="posix", label="package", forms="static",
                        needs="deb", debian=True),
    "deb_refused_prefix": Case(
        check=refusal_case("prefix", "-DCMAKE_INSTALL_PREFIX=/usr", "The .deb", ": configure",
                           "configured for /usr/local"),
        where="posix", label="package", forms="static", needs="deb", debian=True),
    "deb_refused_shlibdeps": Case(
        check=refusal_case("shlibdeps", "install dpkg-dev", "The .deb", " (",
                           "without dpkg-shlibdeps"),
        where="posix", label="package", forms="static", needs="deb", debian=True),
    "deb_refused_static": Case(
        check=refusal_case("static", "come from a shared build", "The .deb", "BUILD_SHARED",
                           "in a static build"),
        where="posix", label="package", forms="static", needs="deb", debian=True),
    "zip": Case(check=zip_case, where="windows", label="package"),
    "configurations": Case(check=configurations_case, where="posix", label="package",
                           forms="static"),
    "without_debian": Case(check=without_debian_case, where="posix", label="package",
                           forms="static"),
    "optimised_configurations": Case(check=optimised_configurations_case, where="posix",
                                     label="package", forms="static"),
    "changelog": Case(check=changelog_case, where="posix", label="package", forms="static"),
    "test_presets": Case(check=test_presets_case, where="posix", label="package",
                         forms="static"),
    "pkgconfig_prefixes": Case(check=pkgconfig_prefixes_case, where="posix", label="package",
                               forms="static"),
    # Reads package.deb_lintian's verdict for each release.
    "releases": Case(check=releases_case, where="posix", label="docs", forms="static",
                     debian=True),
    "windows_prefix": Case(check=windows_prefix_case, where="windows", label="package"),
    # Builds both forms with clang itself.
    "windows_clang": Case(check=windows_clang_case, where="windows", label="package",
                          forms="static"),
    "windows_beside": Case(check=windows_beside_case, where="windows", label="package",
                           forms="shared"),
    # Configures both forms itself.
    "reconfigured": Case(check=reconfigured_case, label="package", forms="static"),
}


if __name__ == "__main__":
    sys.exit(harness.main(
        harness.in_temporary_folders(CASES),
        __doc__, harness.BUILD_OPTIONS))
