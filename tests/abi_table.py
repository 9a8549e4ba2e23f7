#!/usr/bin/env python3
"""The verdicts of tests/abi.py, as a table: a record made of a small shared
library, against libraries that differ from it in one way each.

Usage: abi_table.py CXX

Each row builds a library with CXX and runs abi.py on it as the build does,
expecting its exit status and a word of what it says: the same library
passes; one with a function removed fails; one with a function added
fails, giving the command that renews the record, which, run as given (on
a copy of the record), leaves the library as it was and renews the record
so that the check then passes; one with another SONAME, a function
removed, fails the same way, with the same command; and a missing suppressions
file fails as an error of abidiff's, not as a break.
"""
import os
import shutil
import sys
import tempfile

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
ABI = os.path.join(HERE, "abi.py")
BASE = "int kept(int x) { return x + 1; }\nint dropped(int x) { return x * 2; }\n"
ROWS = [
    # (name, source, SONAME, suppressions exist, status, word in the output)
    ("the same library", BASE, "libtable.so.1", True, 0, "no change"),
    ("a function removed", "int kept(int x) { return x + 1; }\n", "libtable.so.1", True, 1,
     "breaks the ABI"),
    ("a function added", BASE + "int added(int x) { return x - 1; }\n", "libtable.so.1", True, 1,
     "abidw --no-corpus-path --no-comp-dir-path --no-show-locs "),
    ("another SONAME, a function removed", "int kept(int x) { return x + 1; }\n",
     "libtable.so.2", True, 1, "abidw --no-corpus-path --no-comp-dir-path --no-show-locs "),
    ("no suppressions file", BASE, "libtable.so.1", False, 1, "abidiff could not compare"),
]


def build(compiler, source, soname, folder, name):
    path = os.path.join(folder, name + ".cc")
    with open(path, "w") as text:
        text.write(source)
    library = os.path.join(folder, name + ".so")
    harness.output(compiler, "-shared", "-fPIC", "-g", "-O0", f"-Wl,-soname,{soname}", path,
                   "-o", library)
    return library


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    compiler = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        base = build(compiler, BASE, "libtable.so.1", folder, "base")
        record = os.path.join(folder, "record.abi")
        with open(record, "w") as out:
            out.write(harness.output("abidw", "--no-corpus-path", "--no-comp-dir-path",
                                     "--no-show-locs", base))
        suppressions = os.path.join(HERE, "abi.suppr")
        for index, (name, source, soname, have_suppressions, status, word) in enumerate(ROWS):
            library = build(compiler, source, soname, folder, f"row{index}")
            given = suppressions if have_suppressions else os.path.join(folder, "absent.suppr")
            result = harness.capture(sys.executable, ABI, record, library, given)
            said = result.stdout + result.stderr
            ok = result.returncode == status and word in said
            failed += not ok
            print(f"{'ok  ' if ok else 'FAIL'} {name}: exit {result.returncode} (want {status}), "
                  f"{'says' if word in said else 'does not say'} {word!r}")
            if not ok:
                print("    " + said.strip().replace("\n", "\n    "))
            elif word.startswith("abidw "):
                failed += not renews(said, record, library, given)
    return 1 if failed else 0


def renews(said, record, library, suppressions):
    """Runs the renewing command abi.py gave, on a copy of the record: the
    library stays as it was, and the check then passes against the copy."""
    command = next(line.strip() for line in said.splitlines()
                   if line.strip().startswith("abidw "))
    copy = record + ".renewed"
    shutil.copyfile(record, copy)
    with open(library, "rb") as built:
        before = built.read()
    harness.capture("sh", "-c", command.replace(record, copy))
    with open(library, "rb") as built:
        kept = built.read() == before
    after = harness.capture(sys.executable, ABI, copy, library, suppressions)
    ok = kept and after.returncode == 0
    print(f"{'ok  ' if ok else 'FAIL'} its renewing command {command!r}: "
          f"{'leaves the library' if kept else 'changed the library'}, and the check then "
          f"exits {after.returncode}")
    return ok


if __name__ == "__main__":
    sys.exit(main())
