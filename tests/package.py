#!/usr/bin/env python3
"""Checks of installation, packages, and of a caller's project built
against the library.

Usage: package.py --case NAME --build BUILD_DIR --source SOURCE_DIR
                  --compiler CXX [--windows] [--emulator COMMAND...]
       package.py --list [--windows]

  install        cmake --install into a temporary prefix: the program, its
                 manual page and documents, the headers under
                 include/oddrun/, the library, its CMake package and oddrun.pc;
                 the installed program writes the transcript
  manpage        the manual page renders with man --warnings and no warning
  manpage_example  the pipeline in the page's examples, run as shown with
                 this build's oddrun: it keeps the odd numbers, paced
  deb            a build of its own with another maintainer; cpack -G DEB
                 makes oddrun and liboddrun-dev; lintian --pedantic has
                 nothing to say beyond the archive-upload tags listed below;
                 the program is stripped, without a .comment section; the
                 control file and changelog name the maintainer; each package
                 holds exactly its files
  zip            cpack -G ZIP makes one archive, with a checksum beside it,
                 holding the stripped .exe, README.txt, LICENSE.txt and
                 THIRD-PARTY-NOTICES.txt with CR LF line ends; the .exe needs
                 no DLL beyond the system's and carries the version resource
  consumer_*     examples/ built at C++17 as a caller would: through
                 find_package against an install, add_subdirectory,
                 FetchContent and pkg-config (and cross-built for Windows
                 against the Windows install); each writes exactly what it
                 should; a request for version 2.0 is refused
"""
import glob
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import harness
from harness import Skipped, check

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll", "winmm.dll"}

# lintian tags that apply only to an upload into the Debian archive, which
# this package is not made for.
ARCHIVE_UPLOAD_TAGS = {
    # The changelog of a first upload to Debian must close its ITP bug; the
    # project files no bugs in Debian's tracker.
    "initial-upload-closes-no-bugs",
}


def need(tool):
    if shutil.which(tool) is None:
        raise Skipped(f"{tool} is not installed (scripts/setup installs it)")


def run(*command, text=True, **kwargs):
    return subprocess.run(command, capture_output=True, text=text, **kwargs)


def step(*command, **kwargs):
    """Runs one build step; fails the case with its output if it fails."""
    result = run(*command, **kwargs)
    check(result.returncode == 0,
          f"{' '.join(command)} failed:\n{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result


def installed_files(prefix):
    return sorted(os.path.relpath(os.path.join(folder, name), prefix)
                  for folder, _, names in os.walk(prefix) for name in names)


def libdir_of(files):
    """The library folder of an install: where liboddrun.a went."""
    found = [os.path.dirname(f) for f in files if os.path.basename(f) == "liboddrun.a"]
    check(len(found) == 1, f"liboddrun.a installed {len(found)} times: {files}")
    return found[0]


def development_files(libdir):
    """What the library's package holds, under a prefix."""
    return sorted([
        "include/oddrun/console/console.h",
        "include/oddrun/util/util.h",
        f"{libdir}/liboddrun.a",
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
    prefix = os.path.join(tmp, "prefix")
    files = install(opts.build, prefix)
    libdir = libdir_of(files)
    expected = sorted(PROGRAM_FILES + DOC_DEV_FILES + development_files(libdir))
    check(files == expected, f"installed {files}, expected {expected}")
    e2e = run(sys.executable, os.path.join(HERE, "e2e.py"),
              "--case", "pipe", "--", os.path.join(prefix, "bin", "oddrun"))
    check(e2e.returncode == 0, f"the installed program: {e2e.stdout}")
    return f"{len(files)} files installed, the library's in {libdir}; {e2e.stdout.strip()}"


MAN_SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "STANDARD OUTPUT",
                "EXIT STATUS", "EXAMPLES", "COPYRIGHT", "SEE ALSO")


def manpage_case(opts, tmp):
    need("man")
    page = os.path.join(opts.build, "doc", "oddrun.1")
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    result = run("man", "--warnings", "-l", page, env=env)
    check(result.returncode == 0 and not result.stderr,
          f"man reported: {result.stderr or result.returncode}")
    for section in MAN_SECTIONS:
        check(section in result.stdout, f"the page has no {section} section")
    check("The oddrun developers" in result.stdout and "MIT" in result.stdout,
          "the page names no copyright holder or licence")
    return "renders without warnings"


def manpage_example_case(opts, tmp):
    need("man")
    page = os.path.join(opts.build, "doc", "oddrun.1")
    env = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")
    shown = run("man", "-l", page, env=env).stdout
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
    result = run("cpack", "-G", generator, "-B", tmp, cwd=build)
    made = sorted(glob.glob(os.path.join(tmp, pattern)))
    check(result.returncode == 0 and len(made) == count,
          f"cpack -G {generator} made {made}: {result.stdout}{result.stderr}")
    for package in made:
        checksum = package + ".sha256"
        check(os.path.isfile(checksum), f"no {os.path.basename(checksum)} beside the package")
        verified = run("sha256sum", "-c", os.path.basename(checksum), cwd=tmp)
        check(verified.returncode == 0 and verified.stdout.strip().endswith(": OK"),
              f"sha256sum -c {os.path.basename(checksum)}: {verified.stdout}{verified.stderr}")
    return made


# A maintainer other than the default, to see the setting reach every place.
TEST_MAINTAINER = "Test Maintainer <test-maintainer@example.invalid>"


def lintian_tags(deb):
    """lintian's tags for a package, failing the case on any beyond the
    archive-upload ones."""
    result = run("lintian", "--pedantic", "-I", "-E", deb)
    lines = result.stdout.splitlines()
    # "X: package[ type]: tag [details]"
    def tag(line):
        fields = line.split(": ", 2)
        return fields[2].split()[0] if len(fields) == 3 else line
    tags = {tag(line) for line in lines}
    unexpected = [line for line in lines if tag(line) not in ARCHIVE_UPLOAD_TAGS]
    # lintian warns on stderr when run as root, as CI does.
    errors = [line for line in result.stderr.splitlines()
              if line.strip() and "running with root privileges" not in line]
    check(not unexpected and not errors, "lintian: " + "\n".join(unexpected + errors))
    return sorted(tags & ARCHIVE_UPLOAD_TAGS)


def deb_case(opts, tmp):
    need("lintian")
    # A build of its own, configured as a user would, with another maintainer.
    build = os.path.join(tmp, "build")
    step("cmake", "-S", opts.source, "-B", build, "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=Release", f"-DODDRUN_MAINTAINER={TEST_MAINTAINER}")
    step("cmake", "--build", build)
    debs = make_packages(build, tmp, "DEB", "*.deb", 2)
    names = {run("dpkg-deb", "-f", deb, "Package").stdout.strip(): deb for deb in debs}
    check(set(names) == {"oddrun", "liboddrun-dev"}, f"the packages are {sorted(names)}")
    arch = run("dpkg", "--print-architecture").stdout.strip()
    for name, deb in names.items():
        check(os.path.basename(deb) == f"{name}_{opts.version}-1_{arch}.deb",
              f"{name} is packed as {os.path.basename(deb)}")
    allowed = sorted(set().union(*(lintian_tags(deb) for deb in debs)))

    roots, contents = {}, {}
    for name, deb in names.items():
        roots[name] = os.path.join(tmp, name)
        check(run("dpkg-deb", "-x", deb, roots[name]).returncode == 0, "dpkg-deb -x failed")
        contents[name] = [os.path.relpath(f, "usr") for f in installed_files(roots[name])]
        version = run("dpkg-deb", "-f", deb, "Version").stdout.strip()
        check(version == f"{opts.version}-1", f"{name} is version {version}, not {opts.version}-1")
        maintainer = run("dpkg-deb", "-f", deb, "Maintainer").stdout.strip()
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
    libdir = libdir_of(contents["liboddrun-dev"])
    expected_dev = sorted(DOC_DEV_FILES + development_files(libdir))
    check(contents["liboddrun-dev"] == expected_dev,
          f"liboddrun-dev holds {contents['liboddrun-dev']}, expected {expected_dev}")

    program = os.path.join(roots["oddrun"], "usr", "bin", "oddrun")
    sections = run("readelf", "-W", "-S", program).stdout
    check(".comment" not in sections, "the packaged program has a .comment section")
    check(".symtab" not in sections, "the packaged program is not stripped")
    library = os.path.join(roots["liboddrun-dev"], "usr", libdir, "liboddrun.a")
    check(".debug_info" not in run("readelf", "-W", "-S", library).stdout,
          "the packaged library has debugging information")
    with gzip.open(os.path.join(roots["oddrun"], "usr", "share", "man", "man1", "oddrun.1.gz"),
                   "rt") as page:
        header = page.readline()
    check(f'"oddrun {opts.version}"' in header, f"the manual page's header is {header!r}")
    return (f"{', '.join(os.path.basename(d) for d in debs)}: lintian says only {allowed}; "
            f"liboddrun-dev holds {', '.join('/usr/' + f for f in expected_dev)}")


def zip_case(opts, tmp):
    archive, = make_packages(opts.build, tmp, "ZIP", "*.zip", 1)
    check(os.path.basename(archive) == f"oddrun-{opts.version}-win64.zip",
          f"the archive is named {os.path.basename(archive)}")
    with zipfile.ZipFile(archive) as z:
        names = {os.path.basename(n): n for n in z.namelist() if not n.endswith("/")}
        check(set(names) == {"oddrun.exe", "README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"},
              f"the archive holds {sorted(names)}")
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
    shown = run(*opts.emulator, probe, os.path.basename(exe), cwd=os.path.dirname(exe))
    check(shown.returncode == 0, f"the version probe: {shown.stderr.strip()}")
    version = dict(line.split("=", 1) for line in shown.stdout.splitlines() if "=" in line)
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
    dump = run(objdump, "-p", exe).stdout
    dlls = {line.split(":", 1)[1].strip().lower()
            for line in dump.splitlines() if "DLL Name:" in line}
    check(dlls <= SYSTEM_DLLS, f"oddrun.exe needs {sorted(dlls - SYSTEM_DLLS)}")
    headers = run(objdump, "-h", exe).stdout
    check(".debug" not in headers, "oddrun.exe has debug sections")
    check("no symbols" in run(objdump, "-t", exe).stdout, "oddrun.exe has symbols")
    return (f"{os.path.basename(archive)} ({os.path.getsize(archive)} bytes, checksum verified) "
            f"holds the stripped oddrun.exe ({os.path.getsize(exe)} bytes, version "
            f"{version['FileVersion']}), {', '.join(sorted(set(names) - {'oddrun.exe'}))}")


# The caller's project in examples/ and what it must write.
EXAMPLE_OUTPUT = b"typed out\ntext -7 c True\n114514\n120\n"


def example_dir(opts):
    return os.path.join(opts.source, "examples")


def build_example(opts, tmp, *settings, name="example"):
    """Configures and builds examples/ in a folder of its own; returns the
    folder and the program."""
    build = os.path.join(tmp, name)
    step("cmake", "-S", example_dir(opts), "-B", build, "-G", "Ninja",
         f"-DCMAKE_CXX_COMPILER={opts.compiler}", "-DCMAKE_BUILD_TYPE=Release", *settings)
    step("cmake", "--build", build)
    suffix = ".exe" if opts.windows else ""
    return build, os.path.join(build, "example" + suffix)


def expect_example_output(opts, program):
    result = run(*opts.emulator, program, text=False)
    expected = EXAMPLE_OUTPUT.replace(b"\n", b"\r\n") if opts.windows else EXAMPLE_OUTPUT
    check(result.returncode == 0, f"the example exited {result.returncode}: {result.stderr!r}")
    check(result.stdout == expected, f"the example wrote {result.stdout!r}, not {expected!r}")


def package_prefix(opts, tmp):
    """A fresh install of the library's package; returns its CMake folder."""
    prefix = os.path.join(tmp, "prefix")
    files = install(opts.build, prefix, "--component", "oddrun_development")
    return os.path.join(prefix, libdir_of(files), "cmake", "oddrun")


def consumer_package_case(opts, tmp):
    _, program = build_example(opts, tmp, f"-Doddrun_DIR={package_prefix(opts, tmp)}")
    expect_example_output(opts, program)
    return "find_package(oddrun 1.0 REQUIRED) against a fresh install: output exact"


def consumer_version_case(opts, tmp):
    config = package_prefix(opts, tmp)
    for version in ("1", "1.0", opts.version):
        build_example(opts, tmp, f"-Doddrun_DIR={config}", f"-DODDRUN_EXAMPLE_VERSION={version}",
                      name=f"accepts-{version}")
    major = int(opts.version.split(".")[0])
    refused = []
    for version in (f"{major + 1}.0", f"{major}.{int(opts.version.split('.')[1]) + 1}"):
        result = run("cmake", "-S", example_dir(opts), "-B", os.path.join(tmp, f"asks-{version}"),
                     "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={opts.compiler}",
                     f"-Doddrun_DIR={config}", f"-DODDRUN_EXAMPLE_VERSION={version}")
        said = " ".join((result.stderr + result.stdout).split())
        check(result.returncode != 0 and "not accepted" in said and f"version: {opts.version}" in said,
              f"find_package(oddrun {version}) was not refused: {result.stderr[-2000:]}")
        refused.append(version)
    return f"{opts.version} satisfies 1 and 1.0; {' and '.join(refused)} refused"


def consumer_subdirectory_case(opts, tmp):
    build, program = build_example(opts, tmp, "-DODDRUN_EXAMPLE_VIA=subdirectory",
                                   f"-DODDRUN_EXAMPLE_SOURCE={opts.source}")
    expect_example_output(opts, program)
    # The caller's install and packages hold only the caller's program.
    files = install(build, os.path.join(tmp, "prefix"))
    check(files == ["bin/example"], f"the caller's install holds {files}")
    check(not os.path.exists(os.path.join(build, "CPackConfig.cmake")),
          "the caller's build has a CPack configuration it did not ask for")
    packages = os.path.join(tmp, "packages")
    run("cpack", "-G", "DEB", "-B", packages, cwd=build)
    made = glob.glob(os.path.join(packages, "*.deb"))
    check(not made, f"cpack in the caller's build made {made}")
    tests = run("ctest", "-N", cwd=build).stdout
    check("Total Tests: 1" in tests, f"the caller's build has tests of oddrun's:\n{tests}")
    # Asked for, the install rules come back.
    asked, _ = build_example(opts, tmp, "-DODDRUN_EXAMPLE_VIA=subdirectory",
                             f"-DODDRUN_EXAMPLE_SOURCE={opts.source}", "-DODDRUN_INSTALL=ON",
                             name="asked")
    files = install(asked, os.path.join(tmp, "asked-prefix"))
    check("bin/oddrun" in files and "bin/example" in files
          and "include/oddrun/console/console.h" in files,
          f"with ODDRUN_INSTALL=ON the caller's install holds {files}")
    return ("output exact; the caller's install is bin/example alone, no package, no tests added; "
            f"with ODDRUN_INSTALL=ON, {len(files)} files")


def snapshot_repository(opts, tmp):
    """A git repository holding one commit of the checkout's files as they
    are now, committed or not."""
    repo = os.path.join(tmp, "oddrun.git")
    listed = step("git", "-C", opts.source, "ls-files", "-z", "--cached", "--others",
                  "--exclude-standard").stdout
    for name in filter(None, listed.split("\0")):
        source = os.path.join(opts.source, name)
        if os.path.isfile(source):
            os.makedirs(os.path.dirname(os.path.join(repo, name)), exist_ok=True)
            shutil.copy2(source, os.path.join(repo, name))
    step("git", "-C", repo, "init", "-q", "-b", "main")
    step("git", "-C", repo, "add", "-A")
    step("git", "-C", repo, "-c", "user.name=test", "-c", "user.email=test@example.invalid",
         "commit", "-q", "-m", "snapshot")
    return repo


def consumer_fetch_case(opts, tmp):
    repo = snapshot_repository(opts, tmp)
    _, program = build_example(opts, tmp, "-DODDRUN_EXAMPLE_VIA=fetch",
                               f"-DODDRUN_EXAMPLE_GIT=file://{repo}", "-DODDRUN_EXAMPLE_TAG=main")
    expect_example_output(opts, program)
    return "FetchContent from a git repository of the checkout: output exact"


def consumer_pkgconfig_case(opts, tmp):
    need("pkg-config")
    config = package_prefix(opts, tmp)
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(os.path.dirname(os.path.dirname(config)),
                                                        "pkgconfig"))
    flags = step("pkg-config", "--cflags", "--libs", "oddrun", env=env).stdout.split()
    version = step("pkg-config", "--modversion", "oddrun", env=env).stdout.strip()
    check(version == opts.version, f"pkg-config says version {version}")
    program = os.path.join(tmp, "example")
    step(opts.compiler, "-std=c++17", "-Wall", "-Wextra", "-Werror",
         os.path.join(example_dir(opts), "main.cc"), "-o", program, *flags)
    expect_example_output(opts, program)
    return f"{opts.compiler} -std=c++17 main.cc {' '.join(flags)}: output exact"


def consumer_windows_case(opts, tmp):
    toolchain = os.path.join(opts.source, "cmake", "mingw-w64-x86_64.cmake")
    _, program = build_example(opts, tmp, f"-DCMAKE_TOOLCHAIN_FILE={toolchain}",
                               f"-Doddrun_DIR={package_prefix(opts, tmp)}")
    expect_example_output(opts, program)
    return "cross-built against the Windows install, run under Wine: CR LF output exact"


Case = harness.Case
CASES = {
    "install": Case(install_case, "posix", label="package"),
    "manpage": Case(manpage_case, "posix", label="package"),
    "manpage_example": Case(manpage_example_case, "posix", label="slow"),
    "deb": Case(deb_case, "posix", label="package"),
    "zip": Case(zip_case, "windows", label="package"),
    "consumer_package": Case(consumer_package_case, "posix", label="package"),
    "consumer_version": Case(consumer_version_case, "posix", label="package"),
    "consumer_subdirectory": Case(consumer_subdirectory_case, "posix", label="package"),
    "consumer_fetch": Case(consumer_fetch_case, "posix", label="package"),
    "consumer_pkgconfig": Case(consumer_pkgconfig_case, "posix", label="package"),
    "consumer_windows": Case(consumer_windows_case, "windows", label="package"),
}


def in_temporary_folder(case):
    def run_case(opts):
        with tempfile.TemporaryDirectory() as tmp:
            return case(opts, tmp)
    return run_case


if __name__ == "__main__":
    sys.exit(harness.main(
        {name: harness.Case(in_temporary_folder(case.check), case.where, case.program, case.label)
         for name, case in CASES.items()},
        __doc__, [
            (["--build"], {"required": True}),
            (["--source"], {"required": True}),
            (["--compiler"], {"required": True}),
            (["--version"], {"required": True}),
            (["--windows"], {"action": "store_true"}),
            (["--emulator"], {"nargs": "*", "default": []}),
        ]))
