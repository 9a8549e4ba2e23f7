#!/usr/bin/env python3
"""The Windows static archive's export directive (cmake/exclude-symbols.cmake).

Usage: directive.py names API_NAMES NM OBJCOPY AR ARCHIVE
       directive.py refuses API_NAMES CXX AR NM OBJCOPY OBJDUMP STEP

names: each member of ARCHIVE has one .drectve section, an
-exclude-symbols: directive, and together they name every name of
oddrun's that the archive defines (the API's, as API_NAMES lists them, and
oddrun::'s), so that a caller's DLL offers none of them, and no other name
(the standard library's that the archive defines too), which a caller's
DLL that defines it keeps exporting.

refuses: the step STEP, run on an archive whose member has a directive
that exports (a __declspec(dllexport) compiled with CXX), stops with an
error that says so.
"""
import os
import re
import sys
import tempfile

import harness

ODDRUN = r"_ZN6oddrun"


def names(api_names, nm, objcopy, ar, archive):
    listing = harness.output(nm, "--defined-only", "--extern-only", "--format=posix", archive)
    ours = sorted({fields[0] for fields in (line.split() for line in listing.splitlines())
                   if len(fields) >= 2 and len(fields[1]) == 1
                   and re.match(f"{harness.api_pattern(api_names)}|{ODDRUN}", fields[0])})
    harness.check(ours, f"{archive} defines no name of oddrun's")
    excluded = set()
    with tempfile.TemporaryDirectory() as folder:
        members = harness.output(ar, "t", archive).split()
        harness.output(ar, "x", os.path.abspath(archive), cwd=folder)
        for member in members:
            section = os.path.join(folder, member + ".drectve")
            harness.output(objcopy, f"--dump-section=.drectve={section}",
                           os.path.join(folder, member), os.path.join(folder, "copy.obj"))
            with open(section) as directive:
                text = directive.read().strip("\0 \t\r\n")
            harness.check(re.fullmatch(r"-exclude-symbols:\S+", text),
                          f"{member}'s directive is {text[:200]!r}")
            excluded |= set(text.split(":", 1)[1].split(","))
    missing = [name for name in ours if name not in excluded]
    harness.check(not missing, f"the directive leaves out {missing}")
    others = sorted(excluded - set(ours))
    harness.check(not others, f"the directive names {others}, which are not oddrun's")
    return (f"ok {len(members)} members; the directive names the {len(ours)} names of "
            f"oddrun's and no other: {' '.join(ours)}")


def refuses(api_names, cxx, ar, nm, objcopy, objdump, step):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "exported.cc")
        with open(source, "w") as text:
            text.write("__declspec(dllexport) int exported() { return 1; }\n")
        obj = os.path.join(folder, "exported.obj")
        harness.output(cxx, "-c", source, "-o", obj)
        archive = os.path.join(folder, "libexported.a")
        harness.output(ar, "rcs", archive, obj)
        result = harness.capture("cmake", f"-DNM={nm}", f"-DOBJCOPY={objcopy}",
                                 f"-DOBJDUMP={objdump}", f"-DARCHIVE={archive}",
                                 f"-DNAMES={api_names}",
                                 f"-DDIRECTIVE={os.path.join(folder, 'directive')}", "-P", step)
    said = harness.said(result)
    harness.check(result.returncode != 0 and "a linker directive that exports" in said,
                  f"the step exited {result.returncode} on a member that exports: {said[-1000:]}")
    return f"ok refused: {said[said.index('exported.obj in'):][:160]}"


def main():
    try:
        if sys.argv[1:2] == ["names"] and len(sys.argv) == 7:
            print(names(*sys.argv[2:]))
        elif sys.argv[1:2] == ["refuses"] and len(sys.argv) == 9:
            print(refuses(*sys.argv[2:]))
        else:
            sys.exit(__doc__)
    except harness.Failure as failure:
        print(f"FAIL {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
