#!/usr/bin/env python3
"""Compares a shared build's ABI with the record in the repository.

Usage: abi.py RECORD LIBRARY SUPPRESSIONS

abidw describes LIBRARY (its SONAME and the symbols it exports); abidiff
compares that with RECORD (doc/liboddrun.abi). A symbol removed, or one
whose signature changed, is an incompatible change: with the same SONAME
the check fails. A SONAME the record does not describe (a new major
version's) fails too, until the record is renewed for it (CONTRIBUTING.md,
Releasing). Any other difference, added functions included, fails until
the record is renewed, so that what a release adds is kept from then on.
Each message gives the command that renews the record. An error of abidiff's own
(a missing file, say) fails as an error of the check, not as a break.
SUPPRESSIONS names what abidiff leaves out. The record is of one architecture's
build (x86-64's); a library of another is not compared, and the check says so
and skips (exit 77).
"""
import re
import sys
import tempfile

import harness

INCOMPATIBLE = 8  # abidiff's exit status bits: 4 a change, 8 an incompatible one
ERROR = 1 | 2


def attribute(name, text):
    found = re.search(rf"\b{name}='([^']*)'", text)
    return found.group(1) if found else None


def soname(text):
    return attribute("soname", text)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    record, library, suppressions = sys.argv[1:]
    current = harness.output("abidw", "--no-corpus-path", "--no-comp-dir-path", "--no-show-locs",
                             library)
    with open(record) as recorded:
        recorded_text = recorded.read()
    before = soname(recorded_text)
    now = soname(current)
    recorded_arch, arch = attribute("architecture", recorded_text), attribute("architecture", current)
    if recorded_arch != arch:
        print(f"skipped: {record} records a {recorded_arch} build; {library} is {arch}")
        return 77
    renew = ("abidw --no-corpus-path --no-comp-dir-path --no-show-locs "
             f"{library} > {record}")
    if before != now:
        print(f"FAIL the SONAME is now {now}, and {record} describes {before}: renew the "
              f"record for the new major version:\n    {renew}")
        return 1
    with tempfile.NamedTemporaryFile("w", suffix=".abi") as described:
        described.write(current)
        described.flush()
        diff = harness.capture("abidiff", "--suppressions", suppressions, record, described.name)
    if diff.returncode & ERROR:
        print(f"FAIL abidiff could not compare {library} with {record} "
              f"(abidiff exit {diff.returncode}):")
        print(diff.stdout + diff.stderr)
        return 1
    if diff.returncode & INCOMPATIBLE:
        print(f"FAIL {library} breaks the ABI of {now} (abidiff exit {diff.returncode}):")
        print(diff.stdout + diff.stderr)
        return 1
    if diff.returncode:
        print(f"FAIL {library} differs from {record} compatibly (added functions, say): "
              f"renew the record, so that what this release adds is kept from then on:\n"
              f"    {renew}")
        print(diff.stdout + diff.stderr)
        return 1
    print(f"ok {now}: no change against {record}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
