#!/usr/bin/env python3
"""Checks of installation and packages.

Usage: package.py --case NAME --build BUILD_DIR --source SOURCE_DIR

  install   cmake --install into a temporary prefix; the program, its manual
            page and its documents are in place and the installed program
            writes the transcript
  manpage   the manual page renders with man --warnings and no warning
  deb       a build of its own with another maintainer, then cpack -G DEB
            makes one package; lintian --pedantic has nothing to say beyond
            the archive-upload tags listed below; the program in it is
            stripped and has no .comment section; the control file and the
            changelog name the maintainer
  zip       cpack -G ZIP makes one archive holding the stripped .exe,
            README.txt and LICENSE.txt with CR LF line ends; the .exe needs no
            DLL beyond the system's
"""
import glob
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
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


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def install_case(opts, tmp):
    prefix = os.path.join(tmp, "prefix")
    result = run("cmake", "--install", opts.build, "--prefix", prefix)
    check(result.returncode == 0, f"cmake --install failed: {result.stderr}")
    for path in ("bin/oddrun", "share/man/man1/oddrun.1.gz",
                 "share/doc/oddrun/copyright", "share/doc/oddrun/changelog.Debian.gz"):
        check(os.path.isfile(os.path.join(prefix, path)), f"{path} is not installed")
    e2e = run(sys.executable, os.path.join(HERE, "e2e.py"),
              "--case", "pipe", "--", os.path.join(prefix, "bin", "oddrun"))
    check(e2e.returncode == 0, f"the installed program: {e2e.stdout}")
    return f"installed under a temporary prefix; {e2e.stdout.strip()}"


def manpage_case(opts, tmp):
    need("man")
    page = os.path.join(opts.source, "doc", "oddrun.1")
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    result = run("man", "--warnings", "-l", page, env=env)
    check(result.returncode == 0 and not result.stderr,
          f"man reported: {result.stderr or result.returncode}")
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "STANDARD OUTPUT",
                    "EXIT STATUS", "EXAMPLES", "SEE ALSO"):
        check(section in result.stdout, f"the page has no {section} section")
    check("stdbuf -oL oddrun" in result.stdout, "the examples do not show stdbuf -oL")
    return "renders without warnings"


def make_package(build, tmp, generator, pattern):
    result = run("cpack", "-G", generator, "-B", tmp, cwd=build)
    made = glob.glob(os.path.join(tmp, pattern))
    check(result.returncode == 0 and len(made) == 1,
          f"cpack -G {generator} made {made}: {result.stdout}{result.stderr}")
    return made[0]


# A maintainer other than the default, to see the setting reach every place.
TEST_MAINTAINER = "Test Maintainer <test-maintainer@example.invalid>"


def deb_case(opts, tmp):
    need("lintian")
    # A build of its own, configured as a user would, with another maintainer.
    build = os.path.join(tmp, "build")
    for step in (["cmake", "-S", opts.source, "-B", build, "-G", "Ninja",
                  "-DCMAKE_BUILD_TYPE=Release", f"-DODDRUN_MAINTAINER={TEST_MAINTAINER}"],
                 ["cmake", "--build", build]):
        result = run(*step)
        check(result.returncode == 0, f"{' '.join(step)}: {result.stdout}{result.stderr}")
    deb = make_package(build, tmp, "DEB", "*.deb")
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

    root = os.path.join(tmp, "root")
    check(run("dpkg-deb", "-x", deb, root).returncode == 0, "dpkg-deb -x failed")
    program = os.path.join(root, "usr", "bin", "oddrun")
    sections = run("readelf", "-W", "-S", program).stdout
    check(".comment" not in sections, "the packaged program has a .comment section")
    check(".symtab" not in sections, "the packaged program is not stripped")

    maintainer = run("dpkg-deb", "-f", deb, "Maintainer").stdout.strip()
    check(maintainer == TEST_MAINTAINER, f"the control file names {maintainer!r}")
    with gzip.open(os.path.join(root, "usr", "share", "doc", "oddrun", "changelog.Debian.gz"),
                   "rt") as changelog:
        trailers = [line for line in changelog if line.startswith(" -- ")]
    check(len(trailers) == 1 and trailers[0].startswith(f" -- {maintainer}  "),
          f"the changelog's trailer {trailers} does not name the maintainer {maintainer!r}")
    with open(os.path.join(root, "usr", "share", "doc", "oddrun", "copyright")) as copyright_file:
        check("License: Expat" in copyright_file.read(), "the copyright file names no Expat licence")
    allowed = sorted(tags & ARCHIVE_UPLOAD_TAGS)
    return (f"{os.path.basename(deb)} ({os.path.getsize(deb)} bytes, program "
            f"{os.path.getsize(program)} bytes): lintian says only {allowed}")


def zip_case(opts, tmp):
    archive = make_package(opts.build, tmp, "ZIP", "*.zip")
    with zipfile.ZipFile(archive) as z:
        names = {os.path.basename(n): n for n in z.namelist() if not n.endswith("/")}
        check(set(names) == {"oddrun.exe", "README.txt", "LICENSE.txt"},
              f"the archive holds {sorted(names)}")
        check(z.namelist() == sorted(z.namelist()), f"members out of order: {z.namelist()}")
        for text in ("README.txt", "LICENSE.txt"):
            data = z.read(names[text])
            check(data.count(b"\n") > 0 and data.count(b"\n") == data.count(b"\r\n"),
                  f"{text} does not have CR LF line ends")
        check(b"MIT License" in z.read(names["LICENSE.txt"]), "LICENSE.txt is not the licence")
        z.extractall(tmp)
    exe = os.path.join(tmp, names["oddrun.exe"])
    objdump = shutil.which("x86_64-w64-mingw32-objdump")
    check(objdump is not None, "x86_64-w64-mingw32-objdump is not installed")
    dump = run(objdump, "-p", exe).stdout
    dlls = {line.split(":", 1)[1].strip().lower()
            for line in dump.splitlines() if "DLL Name:" in line}
    check(dlls <= SYSTEM_DLLS, f"oddrun.exe needs {sorted(dlls - SYSTEM_DLLS)}")
    headers = run(objdump, "-h", exe).stdout
    check(".debug" not in headers, "oddrun.exe has debug sections")
    check("no symbols" in run(objdump, "-t", exe).stdout, "oddrun.exe has symbols")
    return (f"{os.path.basename(archive)} ({os.path.getsize(archive)} bytes) holds the stripped "
            f"oddrun.exe ({os.path.getsize(exe)} bytes), README.txt and LICENSE.txt")


CASES = {"install": install_case, "manpage": manpage_case, "deb": deb_case, "zip": zip_case}


def in_temporary_folder(case):
    def run_case(opts):
        with tempfile.TemporaryDirectory() as tmp:
            return case(opts, tmp)
    return run_case


if __name__ == "__main__":
    sys.exit(harness.main({name: in_temporary_folder(case) for name, case in CASES.items()},
                          __doc__, [
                              (["--build"], {"required": True}),
                              (["--source"], {"required": True}),
                          ]))
