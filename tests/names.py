#!/usr/bin/env python3
"""Checks the names a built library defines for its callers.

Usage: names.py API_NAMES NM OBJDUMP READELF LIBRARY

Every function or object the library offers others to link is one of the
global names that API_NAMES lists (doc/liboddrun.names: the four) or, in a
static library only, in oddrun::platform (the
platform layer, which the program links too); nothing else, oddrun::detail
included. For a static archive, that is what nm lists as defined and
global (T, D, B); for a shared object, its dynamic symbols (nm -D); for a
DLL, its export table (objdump -p). Names are checked as the Itanium C++
ABI spells them, which ELF targets and mingw-w64 share.

A name a caller could not bind to its own definition does not count: one
the compiler makes for itself in every object that needs it, hidden and
alone in a COMDAT group of its own, so that the linker keeps one copy of
all of them (the position-independent code helpers __x86.get_pc_thunk.* of
32-bit x86). Every name oddrun's sources define is in no such group.
"""
import re
import sys

import harness

PLATFORM = r"_ZN6oddrun8platform"


def compiler_helpers(readelf, archive):
    """Names that are hidden and the signature of a COMDAT group (ELF)."""
    groups = set(re.findall(r"^COMDAT group section \[\s*\d+\] `[^']*' \[([^\]]+)\]",
                            harness.output(readelf, "-gW", archive), re.M))
    hidden = set()
    for line in harness.output(readelf, "-sW", archive).splitlines():
        fields = line.split()
        if len(fields) == 8 and fields[5] == "HIDDEN":
            hidden.add(fields[7])
    return groups & hidden


def offered(api, nm, objdump, readelf, library):
    """The names the library offers, and the pattern they must match (api:
    that of the API's names)."""
    if library.endswith(".dll"):
        return harness.dll_exports(library, objdump), api
    shared = re.search(r"\.so(\.|$)", library) is not None
    listing = harness.output(nm, *(["-D"] if shared else []), "--defined-only", "--extern-only", library)
    fields = [line.split() for line in listing.splitlines()]
    names = [f[2] for f in fields if len(f) == 3 and f[1] in "TDB"]
    formats = re.findall(r"file format (\S+)", harness.output(objdump, "-f", library))
    if not shared and formats and all(f.startswith("elf") for f in formats):
        helpers = compiler_helpers(readelf, library)
        names = [name for name in names if name not in helpers]
    return names, api if shared else f"{api}|{PLATFORM}"


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    listing, nm, objdump, readelf, library = sys.argv[1:]
    names, allowed = offered(harness.api_pattern(listing), nm, objdump, readelf, library)
    names = sorted(set(names))
    leaked = [name for name in names if not re.match(allowed, name)]
    for name in leaked:
        print(f"FAIL {library} offers {name}, which is not one of the API's names in {listing}")
    if not names:
        print(f"FAIL {library} offers nothing")
    if leaked or not names:
        return 1
    print(f"ok {len(names)} names: {' '.join(names)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
