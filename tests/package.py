#!/usr/bin/env python3
"""Checks of installation and of the packages.

Usage: package.py --case NAME --build BUILD_DIR --source SOURCE_DIR
                  --compiler CXX --version VERSION [--windows]
                  [--emulator COMMAND...]
       package.py --list [--windows]

Each case's docstring says what it checks; the builds of a caller's
project against the library are tests/consumer.py's.
"""
import glob
import gzip
import hashlib
import os
import shutil
import subprocess
import sys
import time
import zipfile

import harness
from harness import Skipped, capture, check, step

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll", "winmm.dll"}

# lintian tags that apply only to an upload into the Debian archive, which
# this package is not made for.
ARCHIVE_UPLOAD_TAGS = {
    # The changelog of a first upload to Debian must close its ITP bug; the
    # project files no bugs in Debian's tracker.
    "initial-upload-closes-no-bugs",
}
# lintian tags of the runtime package that CPack leaves no way around.
CPACK_TAGS = {
    # CPack 3.25 writes postinst and postrm scripts that call ldconfig for
    # any library under /usr/lib, unless the package brings its own; the
    # package brings the ldconfig trigger instead, and scripts that do
    # nothing.
    "maintainer-script-empty",
    # A symbols file (dpkg-gensymbols) needs a Debian source package; the
    # shlibs file serves dpkg-shlibdeps all the same.
    "no-symbols-control-file",
}


def need(tool):
    if shutil.which(tool) is None:
        raise Skipped(f"{tool} is not installed (scripts/setup installs it)")


def installed_files(prefix):
    return sorted(os.path.relpath(os.path.join(folder, name), prefix)
                  for folder, _, names in os.walk(prefix) for name in names)


def linked_library(shared):
    """The file a caller links: the static archive, or the shared object's
    link."""
    return "liboddrun.so" if shared else "liboddrun.a"


def libdir_of(files, shared=False):
    """The library folder of an install: where the library went."""
    name = linked_library(shared)
    found = [os.path.dirname(f) for f in files if os.path.basename(f) == name]
    check(len(found) == 1, f"{name} installed {len(found)} times: {files}")
    return found[0]


def runtime_files(libdir, version):
    """What a shared build's runtime package holds, under a prefix."""
    major = version.split(".")[0]
    return [f"{libdir}/liboddrun.so.{major}", f"{libdir}/liboddrun.so.{version}",
            f"share/doc/liboddrun{major}/changelog.Debian.gz",
            f"share/doc/liboddrun{major}/copyright"]


def development_files(libdir, shared=False):
    """What the library's development package holds, under a prefix."""
    return sorted([
        "include/oddrun/api.h",
        "include/oddrun/console/console.h",
        "include/oddrun/util/util.h",
        f"{libdir}/{linked_library(shared)}",
        f"{libdir}/cmake/oddrun/oddrunConfig.cmake",
        f"{libdir}/cmake/oddrun/oddrunConfigVersion.cmake",
        f"{libdir}/cmake/oddrun/oddrunTargets.cmake",
        f"{libdir}/cmake/oddrun/oddrunTargets-release.cmake",
        f"{libdir}/pkgconfig/oddrun.pc",
    ])


PROGRAM_FILES = ["bin/oddrun", "share/doc/oddrun/changelog.Debian.gz",
                 "share/doc/oddrun/copyright", "share/man/man1/oddrun.1.gz"]
DOC_DEV_FILES = ["share/doc/liboddrun-dev/changelog.Debian.gz",
                 "share/doc/liboddrun-dev/copyright"]


def install(build, prefix, *component):
    step("cmake", "--install", build, "--prefix", prefix, *component)
    return installed_files(prefix)


def install_case(opts, tmp):
    """cmake --install into a temporary prefix: the program, its manual page
    and documents, the headers under include/oddrun/, the library (a shared
    one with its SONAME link and documents), its CMake package and
    oddrun.pc, and nothing else; the installed program writes the
    transcript."""
    prefix = os.path.join(tmp, "prefix")
    files = install(opts.build, prefix)
    libdir = libdir_of(files, opts.shared)
    runtime = runtime_files(libdir, opts.version) if opts.shared else []
    expected = sorted(PROGRAM_FILES + DOC_DEV_FILES + runtime +
                      development_files(libdir, opts.shared))
    check(files == expected, f"installed {files}, expected {expected}")
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(prefix, libdir))
    e2e = capture(sys.executable, os.path.join(HERE, "e2e.py"),
                  "--case", "pipe", "--", os.path.join(prefix, "bin", "oddrun"), env=env)
    check(e2e.returncode == 0, f"the installed program: {e2e.stdout}")
    return f"{len(files)} files installed, the library's in {libdir}; {e2e.stdout.strip()}"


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
    env = dict(os.environ, PATH=f"{opts.build}{os.pathsep}{os.environ['PATH']}")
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


def lintian_tags(deb):
    """lintian's tags for a package, failing the case on any beyond the
    archive-upload ones."""
    result = capture("lintian", "--pedantic", "-I", "-E", deb)
    lines = result.stdout.splitlines()
    # "X: package[ type]: tag [details]"
    def tag(line):
        fields = line.split(": ", 2)
        return fields[2].split()[0] if len(fields) == 3 else line
    tags = {tag(line) for line in lines}
    unexpected = [line for line in lines if tag(line) not in ARCHIVE_UPLOAD_TAGS | CPACK_TAGS]
    # lintian warns on stderr when run as root, as CI does.
    errors = [line for line in result.stderr.splitlines()
              if line.strip() and "running with root privileges" not in line]
    check(not unexpected and not errors, "lintian: " + "\n".join(unexpected + errors))
    return sorted(tags & (ARCHIVE_UPLOAD_TAGS | CPACK_TAGS))


# What dpkg -l shows of each package, and its Multi-Arch field.
SYNOPSES = {
    "oddrun": "paced transcript of numbers on the console",
    "liboddrun1": "paced console output functions for C++",
    "liboddrun-dev": "paced console output functions for C++ (development files)",
}
MULTI_ARCH = {"oddrun": [], "liboddrun1": ["Multi-Arch: same"],
              "liboddrun-dev": ["Multi-Arch: same"]}


def deb_case(opts, tmp):
    """A shared build of its own with another maintainer; cpack -G DEB makes
    oddrun, liboddrun1 and liboddrun-dev, each with a checksum; lintian
    --pedantic says nothing beyond the archive-upload tags and the two that
    CPack leaves; each control file has the package's own synopsis as its
    Description's first line, and both libraries are Multi-Arch: same;
    liboddrun1 holds the shared object with its SONAME, a shlibs file that
    asks for this version or later and the ldconfig trigger; liboddrun-dev
    and oddrun depend on exactly this liboddrun1; the program and the
    library are stripped, without a .comment section; the control files and
    changelogs name the maintainer; each package holds exactly its files.
    The same workflow with a PATH that lacks dpkg-shlibdeps fails, saying
    what to install, and makes no package (rather than one without
    Depends); a static build makes none either, and says why."""
    need("lintian")
    need("dpkg-shlibdeps")
    # A build of its own, configured as a user would, with another maintainer.
    build = os.path.join(tmp, "build")
    step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja", "-DBUILD_SHARED_LIBS=ON",
         "-DCMAKE_BUILD_TYPE=Release", f"-DODDRUN_MAINTAINER={TEST_MAINTAINER}")
    step("cmake", "--build", build)
    refusals = [refused_without_shlibdeps(build, tmp)]
    static = capture("cpack", "-G", "DEB", "-B", os.path.join(tmp, "static"), cwd=opts.build)
    said = " ".join((static.stdout + static.stderr).split())
    check(static.returncode != 0 and "come from a shared build" in said,
          f"a static build's cpack -G DEB exited {static.returncode}: {said[-1000:]}")
    refusals.append("a static build: " + said[said.index("The .deb"):said.index("BUILD_SHARED")])
    debs = make_packages(build, tmp, "DEB", "*.deb", 3)
    names = {capture("dpkg-deb", "-f", deb, "Package").stdout.strip(): deb for deb in debs}
    check(set(names) == set(SYNOPSES), f"the packages are {sorted(names)}")
    arch = capture("dpkg", "--print-architecture").stdout.strip()
    for name, deb in names.items():
        check(os.path.basename(deb) == f"{name}_{opts.version}-1_{arch}.deb",
              f"{name} is packed as {os.path.basename(deb)}")
    allowed = sorted(set().union(*(lintian_tags(deb) for deb in debs)))

    roots, contents = {}, {}
    for name, deb in names.items():
        roots[name] = os.path.join(tmp, name)
        check(capture("dpkg-deb", "-x", deb, roots[name]).returncode == 0, "dpkg-deb -x failed")
        contents[name] = [os.path.relpath(f, "usr") for f in installed_files(roots[name])]
        version = capture("dpkg-deb", "-f", deb, "Version").stdout.strip()
        check(version == f"{opts.version}-1", f"{name} is version {version}, not {opts.version}-1")
        maintainer = capture("dpkg-deb", "-f", deb, "Maintainer").stdout.strip()
        control = capture("dpkg-deb", "-f", deb, "Description", "Multi-Arch").stdout
        synopsis = [line for line in control.splitlines()
                    if line.startswith("Description: ")][0].split(": ", 1)[1]
        check(synopsis == SYNOPSES[name],
              f"{name}'s synopsis is {synopsis!r}, not {SYNOPSES[name]!r}")
        check(control.count(SYNOPSES[name]) == 1,
              f"{name}'s long description repeats its synopsis:\n{control}")
        multiarch = [line for line in control.splitlines() if line.startswith("Multi-Arch:")]
        check(multiarch == MULTI_ARCH[name], f"{name} has {multiarch}, not {MULTI_ARCH[name]}")
        check(maintainer == TEST_MAINTAINER, f"{name}'s control file names {maintainer!r}")
        docs = os.path.join(roots[name], "usr", "share", "doc", name)
        with gzip.open(os.path.join(docs, "changelog.Debian.gz"), "rt") as changelog:
            text = changelog.read()
        check(text.startswith(f"oddrun ({opts.version}-1) "),
              f"{name}'s changelog begins {text.splitlines()[0]!r}")
        trailers = [line for line in text.splitlines() if line.startswith(" -- ")]
        check(len(trailers) == 1 and trailers[0].startswith(f" -- {maintainer}  "),
              f"the changelog's trailer {trailers} does not name the maintainer {maintainer!r}")
        with open(os.path.join(docs, "copyright")) as copyright_file:
            check("License: Expat" in copyright_file.read(), "the copyright file names no Expat licence")

    check(contents["oddrun"] == PROGRAM_FILES,
          f"oddrun holds {contents['oddrun']}, expected {PROGRAM_FILES}")
    libdir = libdir_of(contents["liboddrun-dev"], shared=True)
    expected_dev = sorted(DOC_DEV_FILES + development_files(libdir, shared=True))
    check(contents["liboddrun-dev"] == expected_dev,
          f"liboddrun-dev holds {contents['liboddrun-dev']}, expected {expected_dev}")
    expected_runtime = sorted(runtime_files(libdir, opts.version))
    check(contents["liboddrun1"] == expected_runtime,
          f"liboddrun1 holds {contents['liboddrun1']}, expected {expected_runtime}")

    exact = f"liboddrun1 (= {opts.version}-1)"
    for name in ("oddrun", "liboddrun-dev"):
        depends = capture("dpkg-deb", "-f", names[name], "Depends").stdout.strip()
        check(exact in depends.split(", "), f"{name} depends on {depends!r}, not on {exact}")
    control = os.path.join(tmp, "liboddrun1-control")
    step("dpkg-deb", "-e", names["liboddrun1"], control)
    with open(os.path.join(control, "shlibs")) as shlibs, \
            open(os.path.join(control, "triggers")) as triggers:
        shlibs_line, trigger = shlibs.read().strip(), triggers.read().strip()
    check(shlibs_line == f"liboddrun 1 liboddrun1 (>= {opts.version}-1)",
          f"liboddrun1's shlibs file says {shlibs_line!r}")
    check(trigger == "activate-noawait ldconfig", f"liboddrun1's triggers say {trigger!r}")

    program = os.path.join(roots["oddrun"], "usr", "bin", "oddrun")
    library = os.path.join(roots["liboddrun1"], "usr", libdir, f"liboddrun.so.{opts.version}")
    for what, path in (("program", program), ("library", library)):
        sections = capture("readelf", "-W", "-S", path).stdout
        check(".comment" not in sections, f"the packaged {what} has a .comment section")
        check(".symtab" not in sections, f"the packaged {what} is not stripped")
    soname = capture("readelf", "-d", library).stdout
    check("Library soname: [liboddrun.so.1]" in soname, f"the library's dynamic section:\n{soname}")
    with gzip.open(os.path.join(roots["oddrun"], "usr", "share", "man", "man1", "oddrun.1.gz"),
                   "rt") as page:
        header = page.readline()
    check(f'"oddrun {opts.version}"' in header, f"the manual page's header is {header!r}")
    return (f"{', '.join(os.path.basename(d) for d in debs)}: lintian says only {allowed}; "
            f"liboddrun1 holds {', '.join('/usr/' + f for f in expected_runtime)}; "
            f"{shlibs_line!r}; refused: {'; '.join(refusals)}")


def zip_case(opts, tmp):
    """cpack -G ZIP makes one archive, with a checksum beside it, holding the
    stripped .exe, README.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt in one
    top folder, with CR LF line ends; the .exe needs no DLL beyond the
    system's and carries the version resource and an application manifest
    (asInvoker, supported on Windows 10 and 11), as Windows reads them."""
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
        check(f"oddrun {opts.version}".encode() in z.read(names["README.txt"]),
              f"README.txt does not state version {opts.version}")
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
    check(objdump is not None, "x86_64-w64-mingw32-objdump is not installed")
    dump = capture(objdump, "-p", exe).stdout
    dlls = {line.split(":", 1)[1].strip().lower()
            for line in dump.splitlines() if "DLL Name:" in line}
    check(dlls <= SYSTEM_DLLS, f"oddrun.exe needs {sorted(dlls - SYSTEM_DLLS)}")
    headers = capture(objdump, "-h", exe).stdout
    check(".debug" not in headers, "oddrun.exe has debug sections")
    check("no symbols" in capture(objdump, "-t", exe).stdout, "oddrun.exe has symbols")
    return (f"{os.path.basename(archive)} ({os.path.getsize(archive)} bytes, checksum verified) "
            f"holds the stripped oddrun.exe ({os.path.getsize(exe)} bytes, version "
            f"{version['FileVersion']}), {', '.join(sorted(set(names) - {'oddrun.exe'}))}")


def refused_without_shlibdeps(build, tmp):
    """cpack -G DEB in `build` with a PATH that lacks dpkg-shlibdeps: it
    fails, saying what to install, and makes no package."""
    tools = os.path.join(tmp, "bin")
    os.makedirs(tools)
    for folder in os.environ["PATH"].split(os.pathsep):
        for name in os.listdir(folder) if os.path.isdir(folder) else []:
            if name != "dpkg-shlibdeps" and not os.path.lexists(os.path.join(tools, name)):
                os.symlink(os.path.join(folder, name), os.path.join(tools, name))
    out = os.path.join(tmp, "without-shlibdeps")
    result = capture("cpack", "-G", "DEB", "-B", out, cwd=build, env=dict(os.environ, PATH=tools))
    said = " ".join((result.stdout + result.stderr).split())
    made = glob.glob(os.path.join(out, "*.deb"))
    check(result.returncode != 0 and "install dpkg-dev" in said and not made,
          f"cpack without dpkg-shlibdeps exited {result.returncode} and made {made}: "
          f"{said[-1500:]}")
    return "without dpkg-shlibdeps: " + said[said.index("The .deb"):said.index("dpkg-dev") + 8]


def configurations_case(opts, tmp):
    """A Ninja Multi-Config build installed --config Debug, then --config
    Release, into one prefix: liboddrund.a and liboddrun.a both remain,
    each imported configuration names its own archive, and so does its
    pkg-config file: oddrund.pc the Debug one, oddrun.pc the Release one, and
    a program built with either runs."""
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
        with open(os.path.join(prefix, cmake_dir, f"oddrunTargets-{config}.cmake")) as targets:
            text = targets.read()
        named = sorted({word.rsplit("/", 1)[-1].rstrip('"') for word in text.split()
                        if word.rstrip('"').endswith(".a")})
        check(named == [archive], f"oddrunTargets-{config}.cmake names {named}, not {archive}")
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
    return (f"{', '.join(archives)} side by side, each configuration its own; "
            f"{', '.join(linked)}, each builds a program that runs")


def changelog_case(opts, tmp):
    """A copy of the checkout whose changelog begins with an entry for
    another version than project(VERSION)'s: configuring it stops, saying
    that the entry for this version is missing, so that no package ships
    another release's entry on top."""
    major, minor, patch = (int(part) for part in opts.version.split("."))
    other = f"{major}.{minor}.{patch + 1}"
    checkout = os.path.join(tmp, "oddrun")
    harness.copy_checkout(opts.source, checkout)
    changelog = os.path.join(checkout, "doc", "changelog.in")
    with open(changelog) as entries:
        text = entries.read()
    top = f"oddrun ({opts.version}-1) "
    check(text.startswith(top), f"doc/changelog.in does not begin with {top!r}")
    with open(changelog, "w") as entries:
        entries.write(f"oddrun ({other}-1) " + text[len(top):])
    result = capture("cmake", "-S", checkout, "-B", os.path.join(tmp, "build"), "-G", "Ninja",
                     f"-DCMAKE_CXX_COMPILER={opts.compiler}")
    said = " ".join((result.stdout + result.stderr).split())
    expected = f"not with an entry for {opts.version}"
    check(result.returncode != 0 and expected in said,
          f"configuring with a changelog for {other} on top exited {result.returncode}, "
          f"saying: {said[-800:]}")
    return f"a changelog that begins with {other}: configuring stops, '{expected}'"


def windows_prefix_case(opts, tmp):
    """cmake --install of the Windows build into a prefix (a mingw sysroot,
    say): bin/oddrun.exe, the headers in include/, the library in lib/ and
    the documents in share/doc/oddrun/, nothing at its top."""
    files = install(opts.build, os.path.join(tmp, "prefix"))
    expected = sorted([
        "bin/oddrun.exe",
        "include/oddrun/api.h", "include/oddrun/console/console.h", "include/oddrun/util/util.h",
        "lib/liboddrun.a", "lib/cmake/oddrun/oddrunConfig.cmake",
        "lib/cmake/oddrun/oddrunConfigVersion.cmake", "lib/cmake/oddrun/oddrunTargets.cmake",
        "lib/cmake/oddrun/oddrunTargets-release.cmake", "lib/pkgconfig/oddrun.pc",
        "share/doc/oddrun/LICENSE.txt", "share/doc/oddrun/README.txt",
        "share/doc/oddrun/THIRD-PARTY-NOTICES.txt",
    ])
    check(files == expected, f"the prefix holds {files}, expected {expected}")
    return f"{len(files)} files under bin/, include/, lib/ and share/doc/oddrun/"


Case = harness.Case
CASES = {
    "install": Case(check=install_case, where="posix", label="package"),
    "manpage": Case(check=manpage_case, where="posix", label="package"),
    "manpage_example": Case(check=manpage_example_case, where="posix", label="slow"),
    "deb": Case(check=deb_case, where="posix", label="package"),
    "zip": Case(check=zip_case, where="windows", label="package"),
    "configurations": Case(check=configurations_case, where="posix", label="package"),
    "changelog": Case(check=changelog_case, where="posix", label="package"),
    "windows_prefix": Case(check=windows_prefix_case, where="windows", label="package"),
}


if __name__ == "__main__":
    sys.exit(harness.main(
        harness.in_temporary_folders(CASES),
        __doc__, harness.BUILD_OPTIONS))
