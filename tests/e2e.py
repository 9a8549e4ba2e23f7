#!/usr/bin/env python3
"""End-to-end runs of the built program: transcript, pacing and exit status.

Usage: e2e.py --case NAME [--windows] -- PROGRAM [PROGRAM ARGS...]

PROGRAM may be several words (for instance "wine-run oddrun.exe").
--windows expects CR LF line ends on a pipe and in a file, ignores the
escape sequences a Windows console adds on a terminal, and allows the
cases that read Wine's relay trace of the program's calls.
"""
import argparse
import locale
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import harness
from harness import NUMBERS, Skipped, check, transcript

# Thirty pauses of 1000 ms, less half of one: a run this short lacks a
# pause. Only that: load makes a run longer, so it would hide pauses that
# are short. How long each pause is, is what the program asks of the
# platform (the driver case and Wine's relay trace), which load cannot move.
MIN_SECONDS = 29.5
# Terminal pacing bounds, loose enough for a busy machine: a number's line end
# comes a full pause after it, the next number right after the line end.
MIN_PAUSE_SEEN = 0.5
MAX_GAP_SEEN = 0.5
MAX_FIRST_BYTE = 5.0  # from start to the first "1", Wine's start-up included


def line_end(opts):
    return b"\r\n" if opts.windows else b"\n"


def expect_clean_run(result, stderr_empty=True):
    check(result.status == 0, f"exit status {result.status}, expected 0")
    check(result.seconds >= MIN_SECONDS,
          f"the run took {result.seconds:.3f} s, under {MIN_SECONDS} s")
    if stderr_empty:
        check(result.err == b"", f"stderr was not empty: {result.err[:200]!r}")


def expect_transcript(out, opts, where):
    expected = transcript(line_end(opts))
    check(out == expected, f"{where}: transcript differs:\n got {out!r}\nwant {expected!r}")


def pipe_case(opts, arguments=()):
    """On a pipe, with the given arguments: the exact transcript, exit 0,
    no pause missing, nothing on stderr."""
    result = harness.run(opts.program + list(arguments))
    expect_transcript(result.out, opts, "on a pipe")
    expect_clean_run(result)
    return f"{len(NUMBERS)} lines, exit 0, {result.seconds:.3f} s"


ODD_ARGUMENTS = ["--help", "-h", "/?", "", "a b", "*", "$HOME", "ünï", "--", "15"]


def many_arguments_case(opts):
    """Thousands of arguments of odd bytes change nothing (2000 on Windows,
    whose command line holds at most 32767 characters)."""
    odd_bytes = [b"\xff\xfe", b"\x80", b"caf\xe9", b"", b"-", b"\x1b[31m", b"%s%n"]
    # A Windows command line holds at most 32767 characters.
    count = 2000 if opts.windows else 5000
    arguments = [odd_bytes[i % len(odd_bytes)] + str(i).encode() for i in range(count)]
    return pipe_case(opts, arguments)


def file_case(opts):
    """Into a file: the exact bytes, exit 0, no pause missing."""
    with tempfile.TemporaryFile() as out:
        result = harness.run(opts.program, stdout=out)
        out.seek(0)
        expect_transcript(out.read(), opts, "in a file")
    expect_clean_run(result)
    return f"exact bytes in a file, {result.seconds:.3f} s"


def terminal_case(opts):
    """On a terminal: the transcript, the first number within a few seconds,
    each number shown at least half a second before its line end and the
    next number right after that line end."""
    result = harness.run_on_terminal(opts.program)
    if opts.windows:
        result = harness.without_console_noise(result)
    expected = transcript(b"\n")
    check(result.out == expected,
          f"terminal transcript differs:\n got {result.out!r}\nwant {expected!r}")
    check(result.times[0] <= MAX_FIRST_BYTE,
          f"the first number came {result.times[0]:.3f} s after the start")
    seen = harness.arrivals(result)
    for number, after in zip(seen, seen[1:] + [None]):
        pause = number.line_end - number.shown
        check(pause >= MIN_PAUSE_SEEN,
              f"{number.number}: its line end came {pause:.3f} s after it, not after its pause")
        if after is not None:
            gap = after.shown - number.line_end
            check(gap <= MAX_GAP_SEEN, f"{after.number} came {gap:.3f} s after the line end before it")
    pauses = [a.line_end - a.shown for a in seen]
    expect_clean_run(result)
    return f"paced: pauses seen {min(pauses):.3f}..{max(pauses):.3f} s, {result.seconds:.3f} s in all"


def closed_stdout_case(opts):
    """With stdout closed: exit 0 after the whole run."""
    result = harness.run(opts.program, stdout=None, preexec_fn=lambda: os.close(1))
    expect_clean_run(result)
    return f"exit 0 with stdout closed, {result.seconds:.3f} s"


def full_stdout_case(opts):
    """On /dev/full, where every write fails: exit 0 after the whole run."""
    with open("/dev/full", "wb") as full:
        result = harness.run(opts.program, stdout=full)
    expect_clean_run(result)
    return f"exit 0 on /dev/full, {result.seconds:.3f} s"


def broken_pipe_case(opts):
    """On a pipe whose reader has gone: exit 0 after the whole run."""
    reader, writer = os.pipe()
    os.close(reader)  # the reader is gone before the first write
    result = harness.run(opts.program, stdout=writer)
    os.close(writer)
    expect_clean_run(result)
    return f"exit 0 with no reader, {result.seconds:.3f} s"


def stop_continue_case(opts):
    """Stopped for 2 s by SIGSTOP and continued: the transcript intact."""
    start = time.monotonic()
    proc = subprocess.Popen(opts.program, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(5.5)
    proc.send_signal(signal.SIGSTOP)
    time.sleep(2.0)
    proc.send_signal(signal.SIGCONT)
    out, err = proc.communicate()
    result = harness.Run(proc.returncode, out, err, time.monotonic() - start)
    expect_transcript(result.out, opts, "after SIGSTOP and SIGCONT")
    expect_clean_run(result)
    return f"transcript intact after SIGSTOP/SIGCONT, {result.seconds:.3f} s"


def interrupt_case(opts):
    """Ctrl-C (SIGINT) a few seconds into a run on a pipe: the program ends
    by the signal at once, and what the C library still held for the pipe
    is lost with it."""
    start = time.monotonic()
    proc = subprocess.Popen(opts.program, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(2.5)
    proc.send_signal(signal.SIGINT)
    out, _ = proc.communicate()
    seconds = time.monotonic() - start
    check(proc.returncode == -signal.SIGINT,
          f"the run ended with {proc.returncode}, not by SIGINT (shell status {128 + signal.SIGINT})")
    check(seconds < MIN_SECONDS, f"the run went on for {seconds:.3f} s after SIGINT")
    check(out == b"", f"the pipe got {out!r} before the interrupt")
    return f"ended by SIGINT after {seconds:.3f} s, nothing on the pipe"


def grouping_locale_case(opts):
    """Under a locale that groups digits (de_DE.UTF-8): the transcript
    unchanged."""
    # de_DE groups digits with "." where a program follows the environment.
    try:
        locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        grouped = locale.format_string("%d", 1234567, grouping=True)
    except locale.Error:
        raise Skipped("the de_DE.UTF-8 locale is not installed (scripts/setup installs it)")
    finally:
        locale.setlocale(locale.LC_ALL, "C")
    check(grouped == "1.234.567", f"de_DE.UTF-8 does not group digits: {grouped}")
    env = dict(os.environ, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8",
               LC_NUMERIC="de_DE.UTF-8")
    result = harness.run(opts.program, env=env)
    expect_transcript(result.out, opts, "under de_DE")
    expect_clean_run(result)
    return f"transcript unchanged under LC_ALL=de_DE.UTF-8, {result.seconds:.3f} s"


# Wine's relay trace, restricted to these functions by the RelayInclude
# setting that cmake/wine-run gives the prefix, shows every call with its
# arguments in hexadecimal.
RELAY_CALL = re.compile(
    rb"Call (?:KERNEL32|KERNELBASE|winmm)\.(Sleep|timeBeginPeriod|timeEndPeriod|SetProcessInformation)"
    rb"\(([0-9a-f,]+)\)")
PROCESS_POWER_THROTTLING = 4  # in PROCESS_INFORMATION_CLASS


def image_words(command, address, count):
    """`count` little-endian 32-bit words at `address` in the image of a
    Windows program (the last word of `command`), read from its file, or
    from that of oddrun.dll beside it or in a folder of DLLs the emulator
    is given (loaded at its preferred base); None where the address lies in
    no section of them."""
    program = command[-1]
    folders = [os.path.dirname(os.path.abspath(program))]
    for word in command:
        if word.startswith("ODDRUN_WINE_DLL_DIRS="):
            folders += word.split("=", 1)[1].split(":")
    for image in [program] + [os.path.join(folder, "oddrun.dll") for folder in folders]:
        if os.path.isfile(image):
            words = words_in_image(image, address, count)
            if words is not None:
                return words
    return None


def words_in_image(program, address, count):
    """image_words for one file."""
    dump = harness.step("x86_64-w64-mingw32-objdump", "-s", f"--start-address={address}",
                        f"--stop-address={address + 4 * count}", program).stdout
    data = b""
    for line in dump.splitlines():
        fields = line.split()
        if len(fields) > 1 and re.fullmatch(r"[0-9a-f]+", fields[0]) and len(fields[0]) >= 8:
            data += bytes.fromhex("".join(f for f in fields[1:5] if re.fullmatch(r"[0-9a-f]{2,8}", f)))
    if len(data) < 4 * count:
        return None
    return [int.from_bytes(data[i:i + 4], "little") for i in range(0, 4 * count, 4)]


def relayed_calls(opts):
    """Runs the program with the relay trace on; returns the run and its
    calls as texts, in order: "Name(count)", and for SetProcessInformation
    its class, the three words of the state it points to (read back from the
    program's image) and the size, as "SetProcessInformation(4,{1,4,0},12)"."""
    check(opts.windows, "the relay trace exists only under Wine")
    env = dict(os.environ, ODDRUN_WINEDEBUG="+relay")
    result = harness.run(opts.program, env=env)
    calls = []
    for name, args in RELAY_CALL.findall(result.err):
        values = [int(arg, 16) for arg in args.split(b",")]
        if name == b"SetProcessInformation":
            _, info_class, state, size = values
            words = image_words(opts.program, state, 3)
            shown = "?" if words is None else "{" + ",".join(map(str, words)) + "}"
            calls.append(f"SetProcessInformation({info_class},{shown},{size})")
        else:
            calls.append(f"{name.decode()}({values[0]})")
    check(result.status == 0, f"exit status {result.status}, expected 0")
    return result, calls


# Once per process, before its first non-zero pause: always honour this
# process's timer resolution requests (Version 1, ControlMask
# IGNORE_TIMER_RESOLUTION, StateMask 0; 12 bytes).
KEEP_TIMER_RESOLUTION = f"SetProcessInformation({PROCESS_POWER_THROTTLING},{{1,4,0}},12)"


def paced_calls(*counts):
    """The calls of pauses of these many milliseconds, in order, by a
    process that had made none before."""
    calls = []
    for ms in counts:
        if ms != 0 and KEEP_TIMER_RESOLUTION not in calls:
            calls.append(KEEP_TIMER_RESOLUTION)
        calls += ["Sleep(0)"] if ms == 0 else [
            "timeBeginPeriod(1)", f"Sleep({ms})", "timeEndPeriod(1)"]
    return calls


def expect_calls(calls, expected):
    check(calls == expected, f"the platform calls differ:\n got {calls}\nwant {expected}")


def sleep_calls_case(opts):
    """Wine's relay trace of a run: one request to honour the timer resolution
    in the background, then thirty 1 ms tick requests around Sleep(1000)."""
    result, calls = relayed_calls(opts)
    expect_calls(calls, paced_calls(*[1000] * 30))
    expect_transcript(result.out, opts, "under the relay trace")
    expect_clean_run(result, stderr_empty=False)
    return (f"{KEEP_TIMER_RESOLUTION}, then thirty timeBeginPeriod(1), Sleep(1000), "
            f"timeEndPeriod(1) in order, {result.seconds:.3f} s")


def sleep_probe_case(opts):
    """Wine's relay trace of tests/sleep_probe.cc: ysay's per-byte pauses,
    and a 0 ms pause as a bare Sleep(0)."""
    # What tests/sleep_probe.cc asks for.
    _, calls = relayed_calls(opts)
    expect_calls(calls, paced_calls(0, 100, 100, 100, 0, 0, 2))
    return f"{len(calls)} calls as expected"


def sigpipe_consumer_case(opts):
    """A caller's program that writes for ever into head -1 ends by SIGPIPE:
    linking the library leaves SIGPIPE alone."""
    # A caller's program that writes "y" lines for ever, like yes(1), into
    # head -1. Linking the library must leave SIGPIPE as it was, so the
    # writer ends with it as soon as head has gone.
    writer = subprocess.Popen(opts.program, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
    head = subprocess.Popen(["head", "-1"], stdin=writer.stdout, stdout=subprocess.PIPE)
    writer.stdout.close()
    first, _ = head.communicate()
    try:
        status = writer.wait(timeout=60)
    except subprocess.TimeoutExpired:
        writer.kill()
        writer.wait()
        raise harness.Failure("the writer went on after its reader had gone: SIGPIPE is ignored")
    check(first == b"y\n", f"head saw {first!r}")
    check(status == -signal.SIGPIPE,
          f"the writer ended with {status}, not by SIGPIPE (shell status {128 + signal.SIGPIPE})")
    return f"ended by SIGPIPE (shell status {128 + signal.SIGPIPE}) once head -1 had gone"


def driver_case(opts):
    """The program's entry against the recording platform layer: exactly
    thirty writes, 1, 21, 2, 23, ... 15, 49, each followed by a request of
    exactly 1000 ms and then its line end, and exit 0. What the entry asks
    for, which load cannot change."""
    result = harness.run(opts.program)
    expected = b"".join(b"%d[1000]%s" % (n, line_end(opts)) for n in NUMBERS)
    check(result.status == 0, f"exit status {result.status}: {result.err!r}")
    check(result.out == expected, f"the entry's timeline:\n got {result.out!r}\nwant {expected!r}")
    return f"{len(NUMBERS)} writes, each with a request of 1000 ms before its line end"


ERRNO_PROBE_OUTPUT = b"text\n21\nc\nTrue\nab\n" * 2


def errno_case(where):
    """tests/errno_probe.cc with its stdout a pipe or a file: every call
    leaves errno as the caller set it, and writes what it should."""
    def run_probe(opts):
        if where == "pipe":
            result = harness.run(opts.program)
            out = result.out
        else:
            with tempfile.TemporaryFile() as file:
                result = harness.run(opts.program, stdout=file)
                file.seek(0)
                out = file.read()
        check(result.status == 0, f"on a {where}: {result.err.decode(errors='replace').strip()}")
        expected = ERRNO_PROBE_OUTPUT.replace(b"\n", line_end(opts))
        check(out == expected, f"on a {where} it wrote {out!r}, not {expected!r}")
        return f"on a {where}: {result.err.decode().strip()}"
    return run_probe


def control_case(name, expected):
    """A control: the case `name`, run against a stand-in that writes the
    right bytes without pausing, must fail, and with `expected` at the start
    of its message. So the harness can fail, and for this reason."""
    def run_control(opts):
        check(name in CASES, f"there is no case {name} to control")
        try:
            summary = CASES[name].check(opts)
        except harness.Failure as failure:
            check(str(failure).startswith(expected),
                  f"{name} failed against the stand-in, but not for its pacing: {failure}")
            return f"{name} fails against the stand-in: {failure}"
        raise harness.Failure(f"{name} passed against the stand-in that never pauses: {summary}")
    return run_control


def held_control(opts):
    """The pipe control, its stand-in's pipes held open for 31 s by a
    process it leaves running, as Wine's server and system processes do
    when the program started them: the run's time is the stand-in's own, to
    its exit, so the pipe case still fails on it."""
    held = argparse.Namespace(**vars(opts))
    held.program = ["sh", "-c", 'sleep 31 & exec "$@"', "sh"] + opts.program
    return control_case("pipe", "the run took ")(held)


Case = harness.Case
CASES = {
    "pipe": Case(check=pipe_case, program="oddrun", label="slow"),
    "pipe_with_arguments": Case(check=lambda opts: pipe_case(opts, ODD_ARGUMENTS),
                                program="oddrun"),
    "many_arguments": Case(check=many_arguments_case, program="oddrun"),
    "file": Case(check=file_case, program="oddrun"),
    "terminal": Case(check=terminal_case, program="oddrun", label="slow"),
    "closed_stdout": Case(check=closed_stdout_case, program="oddrun"),
    "full_stdout": Case(check=full_stdout_case, program="oddrun"),
    "broken_pipe": Case(check=broken_pipe_case, program="oddrun"),
    "stop_continue": Case(check=stop_continue_case, where="posix", program="oddrun",
                          label="slow"),
    "interrupt": Case(check=interrupt_case, where="posix", program="oddrun", label="unit"),
    "grouping_locale": Case(check=grouping_locale_case, where="posix", program="oddrun"),
    "sigpipe_consumer": Case(check=sigpipe_consumer_case, where="posix", program="yes_consumer",
                             label="unit"),
    "driver": Case(check=driver_case, program="driver_recorded", label="unit"),
    "errno_pipe": Case(check=errno_case("pipe"), program="errno_probe", label="unit"),
    "errno_file": Case(check=errno_case("file"), program="errno_probe", label="unit"),
    # Wine's relay trace of the platform calls
    "sleep_calls": Case(check=sleep_calls_case, where="windows", program="oddrun"),
    "sleep_probe": Case(check=sleep_probe_case, where="windows", program="sleep_probe",
                        label="unit"),
    # The harness must be able to fail: against the stand-in, the paced
    # cases fail on the time the run took, or on what the terminal saw.
    "control_pipe": Case(check=control_case("pipe", "the run took "), program="unpaced",
                         label="unit"),
    "control_held_pipe": Case(check=held_control, program="unpaced", label="slow"),
    "control_terminal": Case(check=control_case("terminal", "1: its line end came "),
                             program="unpaced", label="unit"),
}

if __name__ == "__main__":
    sys.exit(harness.main(CASES, __doc__, [
        (["--windows"], {"action": "store_true"}),
        (["program"], {"nargs": "+"}),
    ]))
