#!/usr/bin/env python3
"""Checks the names a built library defines for its callers, from nm.

Usage: names.py NM LIBRARY

Every function or object the library defines for others to link (nm's T,
D and B) is one of the four global names, or lies in oddrun::platform (the
platform layer, linked at build time); nothing else leaks, oddrun::detail's
inline helpers included, which the header's templates alone use.
"""
import re
import subprocess
import sys

ALLOWED = re.compile(r"(say|ysay|please|jiecheng)(\[abi:cxx11\])?\(|oddrun::platform::")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    nm, library = sys.argv[1:]
    listing = subprocess.run([nm, "-C", "--defined-only", "--extern-only", library],
                             check=True, capture_output=True, text=True).stdout
    defined = [line.split(None, 2) for line in listing.splitlines() if line.count(" ") >= 2]
    names = sorted({name for _, kind, name in defined if kind in "TDB"})
    leaked = [name for name in names if not ALLOWED.match(name)]
    for name in leaked:
        print(f"FAIL {library} defines {name}")
    if not names:
        print(f"FAIL {library} defines nothing")
    if leaked or not names:
        return 1
    print(f"ok {len(names)} names: {'; '.join(names)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
