#!/usr/bin/env python3
"""Checks of installation and packages.

Usage: package.py --case NAME --build BUILD_DIR --source SOURCE_DIR

  install   cmake --install into a temporary prefix; the program, its manual
            page and its documents are in place and the installed program
            writes the transcript
  manpage   the manual page renders with man --warnings and no warning
  deb       cpack -G DEB makes one package and lintian finds no error in it
  zip       cpack -G ZIP makes one archive holding the .exe and README.txt,
            and the .exe needs no DLL beyond the system's
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import harness
from harness import Failure, Skipped

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll", "winmm.dll"}


def need(tool):
    if shutil.which(tool) is None:
        raise Skipped(f"{tool} is not installed")


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def install_case(opts, tmp):
    prefix = os.path.join(tmp, "prefix")
    result = run("cmake", "--install", opts.build, "--prefix", prefix)
    if result.returncode != 0:
        raise Failure(f"cmake --install failed: {result.stderr}")
    for path in ("bin/oddrun", "share/man/man1/oddrun.1.gz",
                 "share/doc/oddrun/copyright", "share/doc/oddrun/changelog.Debian.gz"):
        if not os.path.isfile(os.path.join(prefix, path)):
            raise Failure(f"{path} is not installed")
    check = run(sys.executable, os.path.join(HERE, "e2e.py"),
                "--case", "pipe", "--", os.path.join(prefix, "bin", "oddrun"))
    if check.returncode != 0:
        raise Failure(f"the installed program: {check.stdout}")
    return f"installed under a temporary prefix; {check.stdout.strip()}"


def manpage_case(opts, tmp):
    need("man")
    page = os.path.join(opts.source, "doc", "oddrun.1")
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    result = run("man", "--warnings", "-l", page, env=env)
    if result.returncode != 0 or result.stderr:
        raise Failure(f"man reported: {result.stderr or result.returncode}")
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "STANDARD OUTPUT", "EXIT STATUS"):
        if section not in result.stdout:
            raise Failure(f"the page has no {section} section")
    return "renders without warnings"


def make_package(opts, tmp, generator, pattern):
    result = run("cpack", "-G", generator, "-B", tmp, cwd=opts.build)
    made = glob.glob(os.path.join(tmp, pattern))
    if result.returncode != 0 or len(made) != 1:
        raise Failure(f"cpack -G {generator} made {made}: {result.stdout}{result.stderr}")
    return made[0]


def deb_case(opts, tmp):
    need("lintian")
    deb = make_package(opts, tmp, "DEB", "*.deb")
    result = run("lintian", "--fail-on", "error", deb)
    errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
    if result.returncode != 0 or errors:
        raise Failure("lintian: " + "\n".join(errors or [result.stdout, result.stderr]))
    return f"{os.path.basename(deb)}: lintian finds no error"


def zip_case(opts, tmp):
    archive = make_package(opts, tmp, "ZIP", "*.zip")
    with zipfile.ZipFile(archive) as z:
        names = {os.path.basename(n): n for n in z.namelist() if not n.endswith("/")}
        if set(names) != {"oddrun.exe", "README.txt"}:
            raise Failure(f"the archive holds {sorted(names)}")
        z.extractall(tmp)
    objdump = shutil.which("x86_64-w64-mingw32-objdump")
    if objdump:
        dump = run(objdump, "-p", os.path.join(tmp, names["oddrun.exe"])).stdout
        dlls = {line.split(":", 1)[1].strip().lower()
                for line in dump.splitlines() if "DLL Name:" in line}
        if not dlls <= SYSTEM_DLLS:
            raise Failure(f"oddrun.exe needs {sorted(dlls - SYSTEM_DLLS)}")
    return f"{os.path.basename(archive)} holds oddrun.exe and README.txt"


CASES = {"install": install_case, "manpage": manpage_case, "deb": deb_case, "zip": zip_case}


def in_temporary_folder(case):
    def run_case(opts):
        with tempfile.TemporaryDirectory() as tmp:
            return case(opts, tmp)
    return run_case


CASES = {name: in_temporary_folder(case) for name, case in CASES.items()}

if __name__ == "__main__":
    sys.exit(harness.main(CASES, __doc__, [
        (["--build"], {"required": True}),
        (["--source"], {"required": True}),
    ]))
