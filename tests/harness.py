"""What the project's Python checks share: the program's transcript, runs of
a program (on a pipe, into a file, on a pseudo-terminal) with a named result,
and the way each check script reports.

A check script lists its cases and calls main(); each case returns a line
that says what it saw, raises Failure, or raises Skipped. The script exits 0,
1 or SKIP_STATUS, which CTest counts as a skip. Hung runs are CTest's to end
(ODDRUN_RUN_TIMEOUT), so nothing here sets a time limit.

The script is the one list of its cases: `SCRIPT --list [--windows]
[--shared] [--no-debian]` prints the cases for that target and form of the
library (and host), and
CMake registers one test for each line it prints (tests/CMakeLists.txt), so a case cannot be written and never run.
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
import threading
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
    seconds: float   # from start to its own exit (ExitClock)
    times: list = dataclasses.field(default_factory=list)
    """On a terminal: for each byte of out, the seconds from start to its arrival."""


class ExitClock:
    """The seconds from a process's start to its own exit, as a thread that
    waits for it sees them: not to when its output closes, which processes
    it started and left running (Wine's server and system processes) may
    hold open long after."""

    def __init__(self, proc, start):
        self.seconds = None
        self._thread = threading.Thread(target=self._wait, args=(proc, start), daemon=True)
        self._thread.start()

    def _wait(self, proc, start):
        proc.wait()
        self.seconds = time.monotonic() - start

    def stop(self):
        self._thread.join()
        return self.seconds


def run(command, stdout=subprocess.PIPE, env=None, **popen):
    """Runs command to its end with stdin empty, capturing stderr (and stdout
    unless another stdout is given), until its output closes too."""
    start = time.monotonic()
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, env=env, **popen)
    clock = ExitClock(proc, start)
    out, err = proc.communicate()
    return Run(proc.returncode, out or b"", err, clock.stop())


def run_on_terminal(command):
    """Runs command on a raw pseudo-terminal to its end, timestamping every
    byte it writes."""
    leader, follower = os.openpty()
    tty.setraw(follower)
    start = time.monotonic()
    proc = subprocess.Popen(command, stdin=follower, stdout=follower,
                            stderr=subprocess.PIPE)
    clock = ExitClock(proc, start)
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
    return Run(status, bytes(data), err, clock.stop(), times)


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
    """Runs a command to its end with run(), its output captured, as
    subprocess.run's result: stdout and stderr decoded with text mode's
    newlines (CR LF and CR read as LF, as a Windows program's need), unless
    text=False."""
    result = run(list(command), **kwargs)

    def decoded(data):
        if not text:
            return data
        return data.decode(errors="replace").replace("\r\n", "\n").replace("\r", "\n")
    return subprocess.CompletedProcess(list(command), result.status, decoded(result.out),
                                       decoded(result.err))


def output(*command, **kwargs):
    """The decoded stdout of a command run to its end, for the scripts that
    read a tool's listing; exits with the tool's error if it fails."""
    result = capture(*command, **kwargs)
    if result.returncode != 0:
        sys.exit(f"FAIL {' '.join(command)} exited {result.returncode}: {result.stderr[-2000:]}")
    return result.stdout


def step(*command, **kwargs):
    """Runs one build step; fails the case with its output if it fails."""
    result = capture(*command, **kwargs)
    check(result.returncode == 0,
          f"{' '.join(command)} failed:\n{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result


def said(result):
    """What a command run with capture() wrote, stdout then stderr, with its
    whitespace as single spaces, for finding a message in it."""
    return " ".join((result.stdout + result.stderr).split())


def refused(result, message, what):
    """Fails the case unless the command (`what` names it) failed, saying
    `message`; returns what it said."""
    text = said(result)
    check(result.returncode != 0 and message in text,
          f"{what}: exit {result.returncode}, without {message!r}: {text[-1500:]}")
    return text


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


# What a user's login gives every program: the environment of a run as a
# user runs it, and nothing that a test's caller set besides.
USER_ENVIRONMENT = re.compile(r"(PATH|HOME|USER|LOGNAME|SHELL|TERM|TMPDIR|TZ|LANG|LANGUAGE|LC_\w+"
                              r"|PYTHONDONTWRITEBYTECODE)$")


def as_a_user():
    """The environment in which a user runs an installed program: only what
    a login gives (USER_ENVIRONMENT), so that no folder of libraries a test
    runner set helps the program find its own."""
    return {name: value for name, value in os.environ.items() if USER_ENVIRONMENT.match(name)}


def as_a_user_runs(emulator):
    """The emulator as a user's Wine: without the folders of DLLs that the
    build's tests are given (ODDRUN_WINE_DLL_DIRS, cmake/wine-run)."""
    return [word for word in emulator if not word.startswith("ODDRUN_WINE_DLL_DIRS=")]


def need(tool):
    """Skips the case, saying so, when a tool it needs is missing."""
    if shutil.which(tool) is None:
        raise Skipped(f"{tool} is not installed (scripts/setup installs it)")


def imported_dlls(exe):
    """The DLLs a Windows program imports, in lower case."""
    need("x86_64-w64-mingw32-objdump")
    dump = step("x86_64-w64-mingw32-objdump", "-p", exe).stdout
    return {line.split(":", 1)[1].strip().lower()
            for line in dump.splitlines() if "DLL Name:" in line}


# What an install of the library holds, the one list of it that the
# scripts read: its headers, the file a caller links, the shared objects,
# and the development files.
HEADERS = ["include/oddrun/api.h", "include/oddrun/console/console.h",
           "include/oddrun/util/util.h", "include/oddrun/version.h"]


def major_of(version):
    """The major version of `version`, "1" of "1.2.3"."""
    return version.split(".")[0]


def linked_library(shared):
    """The file a caller links: the static archive, or the shared object's
    link."""
    return "liboddrun.so" if shared else "liboddrun.a"


def shared_objects(libdir, version):
    """The shared library's files in `libdir`: its SONAME and the object."""
    return [f"{libdir}/liboddrun.so.{major_of(version)}", f"{libdir}/liboddrun.so.{version}"]


def development_files(libdir, shared=False, linked=None):
    """What the library's development files are, under a prefix: the
    headers, the file a caller links (`linked`, by default the native one),
    the form's CMake targets and the pkg-config files (a static build's
    oddrun-static.pc too)."""
    form = "shared" if shared else "static"
    return sorted(HEADERS + [
        f"{libdir}/{linked or linked_library(shared)}",
        f"{libdir}/cmake/oddrun/oddrunConfig.cmake",
        f"{libdir}/cmake/oddrun/oddrunConfigVersion.cmake",
        f"{libdir}/cmake/oddrun/oddrun-{form}-targets.cmake",
        f"{libdir}/cmake/oddrun/oddrun-{form}-targets-release.cmake",
        f"{libdir}/pkgconfig/oddrun.pc",
    ] + ([] if shared else [f"{libdir}/pkgconfig/oddrun-static.pc"]))


def installed_files(prefix):
    """Every file below `prefix`, relative to it, sorted."""
    return sorted(os.path.relpath(os.path.join(folder, name), prefix)
                  for folder, _, names in os.walk(prefix) for name in names)


def runtime_package(version):
    """The runtime package's name, from the SONAME's major version."""
    return f"liboddrun{major_of(version)}"


# lintian tags that apply only to an upload into the Debian archive, which
# this package is not made for.
ARCHIVE_UPLOAD_TAGS = {
    # The changelog of a first upload to Debian must close its ITP bug; the
    # project files no bugs in Debian's tracker.
    "initial-upload-closes-no-bugs",
}
# lintian tags of the runtime package that CPack leaves no way around.
CPACK_TAGS = {
    # CPack 3.25 writes postinst and postrm scripts that call ldconfig for
    # any library under /usr/lib, unless the package brings its own; the
    # package brings the ldconfig trigger instead, and scripts that do
    # nothing.
    "maintainer-script-empty",
    # A symbols file (dpkg-gensymbols) needs a Debian source package; the
    # shlibs file serves dpkg-shlibdeps all the same.
    "no-symbols-control-file",
}


def lintian_tags(*debs):
    """lintian's tags for packages (one run of it), failing the case on any
    beyond the archive-upload ones and CPack's."""
    result = capture("lintian", "--pedantic", "-I", "-E", *debs)
    lines = result.stdout.splitlines()
    # "X: package[ type]: tag [details]"
    def tag(line):
        fields = line.split(": ", 2)
        return fields[2].split()[0] if len(fields) == 3 else line
    tags = {tag(line) for line in lines}
    unexpected = [line for line in lines if tag(line) not in ARCHIVE_UPLOAD_TAGS | CPACK_TAGS]
    # lintian warns on stderr when run as root, as CI does.
    errors = [line for line in result.stderr.splitlines()
              if line.strip() and "running with root privileges" not in line]
    check(not unexpected and not errors, "lintian: " + "\n".join(unexpected + errors))
    return sorted(tags & (ARCHIVE_UPLOAD_TAGS | CPACK_TAGS))


def api_pattern(listing):
    """The mangled names of the global functions a names file lists, as the
    start of a regular expression: _Z<length><name> for each."""
    with open(listing) as listed:
        names = [line.strip() for line in listed if line.strip() and not line.startswith("#")]
    return "_Z(" + "|".join(f"{len(name)}{re.escape(name)}" for name in names) + ")"


def dll_exports(image, objdump="x86_64-w64-mingw32-objdump"):
    """The names a Windows program or DLL exports (its export table), as
    `objdump -p` lists them."""
    need(objdump)
    dump = step(objdump, "-p", image).stdout
    if "[Ordinal/Name Pointer] Table" not in dump:
        return []
    table = dump.split("[Ordinal/Name Pointer] Table", 1)[1]
    return re.findall(r"^\s*\[\s*\d+\]\s+(\S+)$", table, re.M)


def needs_shared_oddrun(program):
    """Whether an ELF program needs oddrun's shared library (DT_NEEDED)."""
    return "Shared library: [liboddrun.so." in step("readelf", "-d", program).stdout


def pkg_config_env(prefix):
    """A user's environment in which pkg-config finds the oddrun.pc of an
    install (wherever below `prefix` it lies), as the README says to point
    it there; nothing helps a program find the library."""
    folders = [d for d, _, names in os.walk(prefix) if "oddrun.pc" in names]
    check(len(folders) == 1, f"{len(folders)} oddrun.pc under {prefix}")
    return dict(as_a_user(), PKG_CONFIG_PATH=folders[0])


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


def shell(command, cwd, env, text=False):
    """Runs one documented command with bash; fails the case if it fails."""
    result = capture("bash", "-c", command, cwd=cwd, env=env, text=text)
    out = result.stdout if text else result.stdout.decode(errors="replace")
    err = result.stderr if text else result.stderr.decode(errors="replace")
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
    setup: str = ""          # the CTest fixture this case sets up: what it
                             # builds, in fixture_folder(), the cases that
                             # need it read
    needs: str = ""          # the fixtures this case needs, "," between;
                             # CTest runs their setups first, by themselves
                             # when asked for this one
    forms: str = "both"      # the library forms whose builds run it: "both",
                             # "static" (what the form does not change, or
                             # a case that builds the other form itself) or
                             # "shared"
    debian: bool = False     # runs Debian's tools (dpkg-deb, dpkg-shlibdeps,
                             # lintian), so it is not listed with
                             # --no-debian, on a host that lacks them


def listing(cases, windows, shared, from_source_only, debian=True):
    """The --list output: one "name program labels fixtures" line per case
    that applies to the target (Windows, or else POSIX) and to the library's
    form (--shared, or else static), only those that build the library from
    its sources when asked, and none that runs Debian's tools without
    `debian`; fixtures is "setup=NAME", "needs=NAME[,NAME...]" or "-"."""
    target = "windows" if windows else "posix"
    form = "shared" if shared else "static"

    def fixtures(case):
        return f"setup={case.setup}" if case.setup else f"needs={case.needs}" if case.needs else "-"
    return "".join(f"{name} {case.program} {case.label.replace(';', ',')} {fixtures(case)}\n"
                   for name, case in cases.items() if case.where in ("both", target)
                   and case.forms in ("both", form)
                   and (case.from_source or not from_source_only)
                   and (debian or not case.debian))


def fixture_folder(opts, name, fresh=False):
    """The folder of the fixture `name` in the build (opts.build), which its
    setup case fills and the cases that need it read; emptied when fresh."""
    folder = os.path.join(opts.build, "test-fixtures", name)
    if fresh:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    check(os.path.isdir(folder), f"no fixture {name}: its setup case has not run")
    return folder


def main(cases, doc, arguments=()):
    """Runs the case named by --case, or lists the cases with --list.
    `cases` maps names to Case; `arguments` are (flags, keywords) pairs for
    argparse's add_argument; the case receives the parsed options."""
    if "--list" in sys.argv[1:]:
        sys.stdout.write(listing(cases, "--windows" in sys.argv[1:], "--shared" in sys.argv[1:],
                                 "--from-source-only" in sys.argv[1:],
                                 "--no-debian" not in sys.argv[1:]))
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
