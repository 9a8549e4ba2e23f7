"""What the project's Python checks share: the program's transcript, runs of
a program (on a pipe, into a file, on a pseudo-terminal) with a named result,
and the way each check script reports.

A check script lists its cases and calls main(); each case returns a line
that says what it saw, raises Failure, or raises Skipped. The script exits 0,
1 or SKIP_STATUS, which CTest counts as a skip. Hung runs are CTest's to end
(ODDRUN_RUN_TIMEOUT), so nothing here sets a time limit.

The script is the one list of its cases: `SCRIPT --list [--windows]` prints
the cases for that target, and CMake registers one test for each line it
prints (tests/CMakeLists.txt), so a case cannot be written and never run.
"""
import argparse
import dataclasses
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

SKIP_STATUS = 77  # CTest's SKIP_RETURN_CODE
NUMBERS = [n for pair in zip(range(1, 16), range(21, 50, 2)) for n in pair]


def transcript(line_end):
    """The bytes the program must write, with the given line end."""
    return b"".join(b"%d%s" % (n, line_end) for n in NUMBERS)


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


@dataclasses.dataclass
class Run:
    """One run of a program to its end."""
    status: int      # exit status
    out: bytes       # what it wrote to stdout, when that was captured
    err: bytes       # what it wrote to stderr
    seconds: float   # from start to exit
    times: list = dataclasses.field(default_factory=list)
    """On a terminal: for each byte of out, the seconds from start to its arrival."""


def run(command, stdout=subprocess.PIPE, env=None, **popen):
    """Runs command to its end with stdin empty, capturing stderr (and stdout
    unless another stdout is given)."""
    start = time.monotonic()
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, env=env, **popen)
    out, err = proc.communicate()
    return Run(proc.returncode, out or b"", err, time.monotonic() - start)


def run_on_terminal(command):
    """Runs command on a raw pseudo-terminal to its end, timestamping every
    byte it writes."""
    leader, follower = os.openpty()
    tty.setraw(follower)
    start = time.monotonic()
    proc = subprocess.Popen(command, stdin=follower, stdout=follower,
                            stderr=subprocess.PIPE)
    os.close(follower)
    data, times = bytearray(), []
    while True:
        select.select([leader], [], [])
        now = time.monotonic()
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # EIO: every writer of the terminal has gone
            break
        if not chunk:
            break
        data += chunk
        times += [now - start] * len(chunk)
    os.close(leader)
    err = proc.stderr.read()
    status = proc.wait()
    return Run(status, bytes(data), err, time.monotonic() - start, times)


# What a Windows console adds around a program's own bytes on a terminal:
# escape sequences (cursor moves, titles, modes) and CR before each LF.
CONSOLE_NOISE = re.compile(
    rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[=>()][0-9A-Za-z]?|\r")


def without_console_noise(result):
    """The terminal run with only the program's own bytes, each with the time
    it arrived."""
    kept, kept_times, last = bytearray(), [], 0
    for noise in CONSOLE_NOISE.finditer(result.out):
        kept += result.out[last:noise.start()]
        kept_times += result.times[last:noise.start()]
        last = noise.end()
    kept += result.out[last:]
    kept_times += result.times[last:]
    return dataclasses.replace(result, out=bytes(kept), times=kept_times)


def capture(*command, text=True, **kwargs):
    """Runs a command to its end, capturing its output."""
    return subprocess.run(command, capture_output=True, text=text, **kwargs)


def step(*command, **kwargs):
    """Runs one build step; fails the case with its output if it fails."""
    result = capture(*command, **kwargs)
    check(result.returncode == 0,
          f"{' '.join(command)} failed:\n{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result


# The options of the scripts that check a build: package.py, consumer.py
# and docs.py, as harness.main's `arguments`.
BUILD_OPTIONS = [
    (["--build"], {"required": True}),
    (["--source"], {"required": True}),
    (["--compiler"], {"required": True}),
    (["--version"], {"required": True}),
    (["--cxx-flags"], {"default": ""}),
    (["--windows"], {"action": "store_true"}),
    (["--shared"], {"action": "store_true"}),  # the build's library is shared
    (["--emulator"], {"nargs": "*", "default": []}),
]


def copy_checkout(source, destination):
    """Copies the checkout's files as they are now, committed or not (what
    git tracks, and what it does not ignore), to `destination`."""
    listed = step("git", "-C", source, "ls-files", "-z", "--cached", "--others",
                  "--exclude-standard").stdout
    for name in filter(None, listed.split("\0")):
        path = os.path.join(source, name)
        if os.path.isfile(path):
            os.makedirs(os.path.dirname(os.path.join(destination, name)), exist_ok=True)
            shutil.copy2(path, os.path.join(destination, name))


def snapshot_repository(source, tmp):
    """A git repository holding one commit of the checkout's files as they
    are now, committed or not."""
    repo = os.path.join(tmp, "oddrun.git")
    copy_checkout(source, repo)
    step("git", "-C", repo, "init", "-q", "-b", "main")
    step("git", "-C", repo, "add", "-A")
    step("git", "-C", repo, "-c", "user.name=test", "-c", "user.email=test@example.invalid",
         "commit", "-q", "-m", "snapshot")
    return repo


# The documents whose commands and blocks the tests run or check.
DOCUMENTS = ("README.md", "CONTRIBUTING.md", "bench/README.md")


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
    "deb": r"cmake --workflow --preset deb$",                  # docs.packages
    "apt-get": r"apt-get install ",                            # docs.packages
    "zip": r"cmake --workflow --preset zip$",                  # docs.windows_zip
    "zip-checksum": r"cd build/windows && sha256sum -c ",      # docs.windows_zip
    "pkg-config": r"c\+\+ .*\$\(pkg-config --cflags --libs oddrun\)",  # consumer.pkgconfig
    "windows-install": r"cmake --install \S*/build/windows ",  # consumer.windows
    "windows-configure": r"cmake -S \. -B build-windows ",     # consumer.windows
    "windows-build": r"cmake --build build-windows$",          # consumer.windows
}


def shell(command, cwd, env, **kwargs):
    """Runs one documented command with bash; fails the case if it fails."""
    result = subprocess.run(["bash", "-c", command], cwd=cwd, env=env, capture_output=True,
                            stdin=subprocess.DEVNULL, **kwargs)
    out = result.stdout if isinstance(result.stdout, str) else result.stdout.decode(errors="replace")
    err = result.stderr if isinstance(result.stderr, str) else result.stderr.decode(errors="replace")
    failed = [line for line in out.splitlines() if "***" in line or "(Failed)" in line]
    check(result.returncode == 0, f"{command!r} exited {result.returncode}:\n"
                                  f"{chr(10).join(failed)}\n{out[-3000:]}{err[-2000:]}")
    return result


def in_temporary_folders(cases):
    """The cases, each given a temporary folder of its own as its second
    argument, removed when it ends."""
    def in_folder(check_case):
        def run_case(opts):
            with tempfile.TemporaryDirectory() as tmp:
                return check_case(opts, tmp)
        return run_case
    return {name: dataclasses.replace(case, check=in_folder(case.check))
            for name, case in cases.items()}


@dataclasses.dataclass
class Arrival:
    number: int
    shown: float     # when its last digit arrived
    line_end: float  # when its line end arrived


def arrivals(result):
    """For each number of a terminal run's LF transcript, when it arrived."""
    found, at = [], 0
    for n in NUMBERS:
        digits = len(str(n))
        found.append(Arrival(n, result.times[at + digits - 1], result.times[at + digits]))
        at += digits + 1
    return found


@dataclasses.dataclass
class Case:
    """One case of a check script, and what CMake needs to register it."""
    check: object            # the function that runs it, given the options
    where: str = "both"      # "both", "posix" or "windows"
    program: str = "-"       # the CMake target it runs, "-" for none
    label: str = "slow"      # CTest labels, ";" between: unit, slow, package
                             # or docs
    from_source: bool = False  # builds the library from its sources, so it
                               # runs with another standard library (libc++)


def listing(cases, windows, from_source_only):
    """The --list output: one "name program labels" line per case that
    applies to the target (Windows, or else POSIX), only those that build
    the library from its sources when asked."""
    target = "windows" if windows else "posix"
    return "".join(f"{name} {case.program} {case.label.replace(';', ',')}\n"
                   for name, case in cases.items() if case.where in ("both", target)
                   and (case.from_source or not from_source_only))


def main(cases, doc, arguments=()):
    """Runs the case named by --case, or lists the cases with --list.
    `cases` maps names to Case; `arguments` are (flags, keywords) pairs for
    argparse's add_argument; the case receives the parsed options."""
    if "--list" in sys.argv[1:]:
        sys.stdout.write(listing(cases, "--windows" in sys.argv[1:],
                                 "--from-source-only" in sys.argv[1:]))
        return 0
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--case", required=True, choices=sorted(cases))
    parser.add_argument("--list", action="store_true",
                        help="print the cases for this target, one a line, and stop")
    for flags, keywords in arguments:
        parser.add_argument(*flags, **keywords)
    opts = parser.parse_args()
    try:
        summary = cases[opts.case].check(opts)
    except Failure as failure:
        print(f"FAIL {opts.case}: {failure}")
        return 1
    except Skipped as reason:
        print(f"SKIP {opts.case}: {reason}")
        return SKIP_STATUS
    print(f"ok {opts.case}: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit("harness.py is a module; the check scripts import it")
