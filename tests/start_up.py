#!/usr/bin/env python3
"""Checks that no object a library is made of has start-up code: no
section of static initialisers (.init_array, .preinit_array, .ctors), so
that linking the library, static or shared, runs nothing of its own before
main.

Usage: start_up.py OBJDUMP OBJECT...   (object files, or an archive)
"""
import os
import sys

import harness

START_UP_SECTIONS = (".init_array", ".preinit_array", ".ctors")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    # CMake hands a target's objects over as one ";"-separated argument.
    objdump, objects = sys.argv[1], [o for arg in sys.argv[2:] for o in arg.split(";") if o]
    library = " ".join(os.path.basename(o) for o in objects)
    listing = harness.output(objdump, "-h", *objects)
    member, members, found = None, [], []
    for line in listing.splitlines():
        if "file format" in line:
            member = line.split(":", 1)[0].strip()
            members.append(member)
            continue
        fields = line.split()
        if len(fields) > 1 and fields[0].isdigit() and fields[1].startswith(START_UP_SECTIONS):
            found.append(f"{member}: {fields[1]}")
    if not members:
        print(f"FAIL {library}: objdump lists no members")
        return 1
    if found:
        print(f"FAIL start-up code in {library}: {', '.join(found)}")
        return 1
    print(f"ok {len(members)} members ({', '.join(members)}), none with start-up code")
    return 0


if __name__ == "__main__":
    sys.exit(main())
