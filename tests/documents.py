"""The project's documents as the tests read them: their fenced blocks, the
shell commands of their `sh` blocks, and the README's commands, each by
what it is, with the case that runs it. tests/docs.py checks the documents
with these; tests/consumer.py runs the README's caller commands.
"""
import os
import re

from harness import check


# The documents whose commands and blocks the tests run or check.
DOCUMENTS = ("README.md", "CONTRIBUTING.md", "bench/README.md")


def text(source, document):
    """A document's whole text."""
    with open(os.path.join(source, document)) as read:
        return read.read()


def blocks(source):
    """Every fenced block of the documents: (document, heading, language,
    text), in order."""
    found = []
    for document in DOCUMENTS:
        with open(os.path.join(source, document)) as text:
            heading, language, lines = "", None, []
            for line in text:
                if language is None and line.startswith("#"):
                    heading = line.strip("# \n")
                elif language is None and line.startswith("```"):
                    language, lines = line[3:].strip(), []
                elif language is not None and line.startswith("```"):
                    found.append((document, heading, language, "".join(lines)))
                    language = None
                elif language is not None:
                    lines.append(line)
    return found


def commands(source, document=None):
    """The shell commands of the documents' `sh` blocks, one a line, in
    order; only one document's when given."""
    return [line.strip() for doc, _, language, text in blocks(source)
            if language == "sh" and document in (None, doc)
            for line in text.splitlines() if line.strip() and not line.startswith("#")]


def command(source, pattern, document="README.md"):
    """The one command of a document that matches the regular expression
    `pattern` from its start; fails unless exactly one does."""
    found = [c for c in commands(source, document) if re.match(pattern, c)]
    check(len(found) == 1, f"{document} shows {len(found)} commands like {pattern!r}: {found}")
    return found[0]


# The README's commands, each by what it is (a regular expression that
# matches it from its start), and the case that runs it. tests/docs.py
# checks that every command README.md shows is one of these.
README_COMMANDS = {
    "run": r"cmake --preset default && .*oddrun$",            # docs.quick_start
    "test": r"bash scripts/test-all$",                         # docs.py's SKIPPED
    "install-local": r"cmake --install build/default --prefix ",  # docs.quick_start
    "remove": r"xargs -d '\\n' rm -f < build/default/install_manifest.txt ",  # package.removal
    "deb": r"cmake --workflow --preset deb$",                  # debian.packages
    "apt-get": r"apt-get install ",                            # debian.multiarch
    "deb-arch": r"cmake --workflow --preset deb-[a-z0-9]+$",   # debian.packages
    "deb-arch-install": r"dpkg --add-architecture ",           # debian.multiarch
    "zip": r"cmake --workflow --preset zip$",                  # docs.windows_zip
    "zip-checksum": r"cd build/windows && sha256sum -c ",      # docs.windows_zip
    "pkg-config": r"c\+\+ .*\$\(pkg-config --cflags --libs oddrun\)",  # consumer.pkgconfig
    "windows-install": r"cmake --install \S*/build/windows ",  # consumer.windows
    "windows-configure": r"cmake -S \. -B build-windows ",     # consumer.windows
    "windows-build": r"cmake --build build-windows$",          # consumer.windows
}
