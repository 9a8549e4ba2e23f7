#!/usr/bin/env python3
"""Checks which functions one member of a static library calls, from nm.

Usage: symbols.py NM LIBRARY MEMBER [--calls NAME]... [--never NAME]...

MEMBER is matched against the start of each member's name (env_posix
matches env_posix.cc.o). Each --calls NAME must be among its undefined
symbols, each --never NAME must not.
"""
import argparse
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("nm")
    parser.add_argument("library")
    parser.add_argument("member")
    parser.add_argument("--calls", action="append", default=[])
    parser.add_argument("--never", action="append", default=[])
    opts = parser.parse_args()
    listing = subprocess.run([opts.nm, "-A", "-u", opts.library], check=True,
                             capture_output=True, text=True).stdout
    # "library:member: U name" (or "library:member:                 U name")
    undefined = set()
    members = set()
    for line in listing.splitlines():
        where, _, symbol = line.rpartition(" U ")
        member = where.split(":")[1] if where.count(":") >= 2 else ""
        if member.startswith(opts.member):
            members.add(member)
            undefined.add(symbol.strip())
    problems = []
    if not members:
        problems.append(f"no member {opts.member}* calls anything")
    problems += [f"does not call {name}" for name in opts.calls if name not in undefined]
    problems += [f"calls {name}" for name in opts.never if name in undefined]
    for problem in problems:
        print(f"FAIL {opts.member}: {problem}")
    if not problems:
        print(f"ok {', '.join(sorted(members))}: calls {opts.calls}, never {opts.never}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
