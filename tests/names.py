#!/usr/bin/env python3
"""Checks the names a built library defines for its callers.

Usage: names.py NM OBJDUMP LIBRARY

Every function or object the library offers others to link is one of the
four global names or, in a static library only, in oddrun::platform (the
platform layer, which the program links too); nothing else, oddrun::detail
included. For a static archive, that is what nm lists as defined and
global (T, D, B); for a shared object, its dynamic symbols (nm -D); for a
DLL, its export table (objdump -p). Names are checked as the Itanium C++
ABI spells them, which ELF targets and mingw-w64 share.
"""
import re
import subprocess
import sys

API = r"_Z(3say|4ysay|6please|8jiecheng)"
PLATFORM = r"_ZN6oddrun8platform"


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def offered(nm, objdump, library):
    """The names the library offers, and the pattern they must match."""
    if library.endswith(".dll"):
        table = run(objdump, "-p", library).split("[Ordinal/Name Pointer] Table", 1)[-1]
        names = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)$", table, re.M)
        return names, API
    shared = re.search(r"\.so(\.|$)", library) is not None
    listing = run(nm, *(["-D"] if shared else []), "--defined-only", "--extern-only", library)
    fields = [line.split() for line in listing.splitlines()]
    names = [f[2] for f in fields if len(f) == 3 and f[1] in "TDB"]
    return names, API if shared else f"{API}|{PLATFORM}"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    nm, objdump, library = sys.argv[1:]
    names, allowed = offered(nm, objdump, library)
    names = sorted(set(names))
    leaked = [name for name in names if not re.match(allowed, name)]
    for name in leaked:
        print(f"FAIL {library} offers {name}")
    if not names:
        print(f"FAIL {library} offers nothing")
    if leaked or not names:
        return 1
    print(f"ok {len(names)} names: {' '.join(names)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
