#!/usr/bin/env python3
"""End-to-end runs of the built program: transcript, pacing and exit status.

Usage: transcript.py --case NAME [--windows] -- PROGRAM [PROGRAM ARGS...]

PROGRAM may be several words (for instance "wine oddrun.exe"). --windows
expects CR LF line ends on a pipe and ignores the escape sequences a
Windows console adds on a terminal.
"""
import argparse
import locale
import os
import signal
import subprocess
import sys
import time

from terminal import NUMBERS, arrivals, read_terminal, strip_console_noise, transcript

SKIP_STATUS = 77  # CTest's SKIP_RETURN_CODE
MIN_SECONDS = 30.0     # thirty pauses of 1000 ms
TIMEOUT_SECONDS = 100  # a run that takes this long has hung
# Terminal pacing bounds, loose enough for a busy machine: a number's line end
# comes a full pause after it, the next number right after the line end.
MIN_PAUSE_SEEN = 0.5
MAX_GAP_SEEN = 0.5
MAX_FIRST_BYTE = 5.0  # from start to the first "1", Wine's start-up included


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(command, stdout=subprocess.PIPE, env=None, **popen):
    """Runs command to its end; returns (exit status, stdout, stderr, seconds)."""
    start = time.monotonic()
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, env=env, **popen)
    out, err = proc.communicate(timeout=TIMEOUT_SECONDS)
    return proc.returncode, out or b"", err, time.monotonic() - start


def expect_clean_run(status, err, seconds):
    check(status == 0, f"exit status {status}, expected 0")
    check(seconds >= MIN_SECONDS, f"the run took {seconds:.3f} s, under {MIN_SECONDS} s")
    check(err == b"", f"stderr was not empty: {err[:200]!r}")


def pipe_case(opts, arguments=()):
    status, out, err, seconds = run(opts.program + list(arguments))
    expected = transcript(b"\r\n" if opts.windows else b"\n")
    check(out == expected, f"transcript differs:\n got {out!r}\nwant {expected!r}")
    expect_clean_run(status, err, seconds)
    return f"{len(NUMBERS)} lines, exit 0, {seconds:.3f} s"


ODD_ARGUMENTS = ["--help", "-h", "/?", "", "a b", "*", "$HOME", "ünï", "--", "15"]


def terminal_case(opts):
    status, err, seconds, data, times = read_terminal(opts.program, TIMEOUT_SECONDS)
    kept, kept_times = strip_console_noise(data, times) if opts.windows else (data, times)
    expected = transcript(b"\n")
    check(bytes(kept) == expected, f"terminal transcript differs:\n got {bytes(kept)!r}\nwant {expected!r}")

    check(kept_times[0] <= MAX_FIRST_BYTE, f"the first number came {kept_times[0]:.3f} s after the start")
    seen = arrivals(kept_times)
    for (n, shown, line_end), after in zip(seen, seen[1:] + [None]):
        check(line_end - shown >= MIN_PAUSE_SEEN,
              f"{n}: its line end came {line_end - shown:.3f} s after it, not after its pause")
        if after is not None:
            gap = after[1] - line_end
            check(gap <= MAX_GAP_SEEN, f"{after[0]} came {gap:.3f} s after the line end before it")
    pauses = [line_end - shown for _, shown, line_end in seen]
    expect_clean_run(status, err, seconds)
    return f"paced: pauses seen {min(pauses):.3f}..{max(pauses):.3f} s, {seconds:.3f} s in all"


def closed_stdout_case(opts):
    status, _, err, seconds = run(opts.program, stdout=None,
                                  preexec_fn=lambda: os.close(1))
    expect_clean_run(status, err, seconds)
    return f"exit 0 with stdout closed, {seconds:.3f} s"


def full_stdout_case(opts):
    with open("/dev/full", "wb") as full:
        status, _, err, seconds = run(opts.program, stdout=full)
    expect_clean_run(status, err, seconds)
    return f"exit 0 on /dev/full, {seconds:.3f} s"


def broken_pipe_case(opts):
    reader, writer = os.pipe()
    os.close(reader)  # the reader is gone before the first write
    status, _, err, seconds = run(opts.program, stdout=writer)
    os.close(writer)
    expect_clean_run(status, err, seconds)
    return f"exit 0 with no reader, {seconds:.3f} s"


def stop_continue_case(opts):
    start = time.monotonic()
    proc = subprocess.Popen(opts.program, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(5.5)
    proc.send_signal(signal.SIGSTOP)
    time.sleep(2.0)
    proc.send_signal(signal.SIGCONT)
    out, err = proc.communicate(timeout=TIMEOUT_SECONDS)
    seconds = time.monotonic() - start
    check(out == transcript(b"\n"), f"transcript differs after stop and continue: {out!r}")
    expect_clean_run(proc.returncode, err, seconds)
    return f"transcript intact after SIGSTOP/SIGCONT, {seconds:.3f} s"


def many_arguments_case(opts):
    odd_bytes = [b"\xff\xfe", b"\x80", b"caf\xe9", b"", b"-", b"\x1b[31m", b"%s%n"]
    arguments = [odd_bytes[i % len(odd_bytes)] + str(i).encode() for i in range(5000)]
    return pipe_case(opts, arguments)


class Skipped(Exception):
    pass


def grouping_locale_case(opts):
    # de_DE groups digits with "." where a program follows the environment.
    try:
        locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        grouped = locale.format_string("%d", 1234567, grouping=True)
    except locale.Error:
        raise Skipped("the de_DE.UTF-8 locale is not installed")
    finally:
        locale.setlocale(locale.LC_ALL, "C")
    check(grouped == "1.234.567", f"de_DE.UTF-8 does not group digits: {grouped}")
    env = dict(os.environ, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8",
               LC_NUMERIC="de_DE.UTF-8")
    status, out, err, seconds = run(opts.program, env=env)
    check(out == transcript(b"\n"), f"transcript differs under de_DE: {out!r}")
    expect_clean_run(status, err, seconds)
    return f"transcript unchanged under LC_ALL=de_DE.UTF-8, {seconds:.3f} s"


CASES = {
    "pipe": pipe_case,
    "pipe_with_arguments": lambda opts: pipe_case(opts, ODD_ARGUMENTS),
    "terminal": terminal_case,
    # Fault runs of the POSIX build.
    "closed_stdout": closed_stdout_case,
    "full_stdout": full_stdout_case,
    "broken_pipe": broken_pipe_case,
    "stop_continue": stop_continue_case,
    "many_arguments": many_arguments_case,
    "grouping_locale": grouping_locale_case,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("program", nargs="+")
    opts = parser.parse_args()
    try:
        summary = CASES[opts.case](opts)
    except (Failure, TimeoutError, subprocess.TimeoutExpired) as failure:
        print(f"FAIL {opts.case}: {failure}")
        return 1
    except Skipped as reason:
        print(f"SKIP {opts.case}: {reason}")
        return SKIP_STATUS
    print(f"ok {opts.case}: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
