"""The program's transcript, and a run of it on a pseudo-terminal with every
byte timestamped."""
import os
import re
import select
import subprocess
import time
import tty

NUMBERS = [n for pair in zip(range(1, 16), range(21, 50, 2)) for n in pair]


def transcript(line_end):
    """The bytes the program must write, with the given line end."""
    return b"".join(b"%d%s" % (n, line_end) for n in NUMBERS)


def arrivals(times):
    """For each number of a transcript written with LF line ends, given the
    arrival time of each byte: (number, its last digit's arrival, its line
    end's arrival)."""
    found, at = [], 0
    for n in NUMBERS:
        digits = len(str(n))
        found.append((n, times[at + digits - 1], times[at + digits]))
        at += digits + 1
    return found


# What a Windows console adds around a program's own bytes on a terminal:
# escape sequences (cursor moves, titles, modes) and CR before each LF.
CONSOLE_NOISE = re.compile(
    rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[=>()][0-9A-Za-z]?|\r")


def read_terminal(command, timeout):
    """Runs command on a raw pseudo-terminal to its end.

    Returns (exit status, stderr, seconds from start to exit, the bytes
    written, and for each byte the seconds from start to its arrival).
    """
    leader, follower = os.openpty()
    tty.setraw(follower)
    start = time.monotonic()
    proc = subprocess.Popen(command, stdin=follower, stdout=follower,
                            stderr=subprocess.PIPE)
    os.close(follower)
    data, times = bytearray(), []
    while True:
        ready, _, _ = select.select([leader], [], [], timeout)
        now = time.monotonic()
        if not ready:
            proc.kill()
            raise TimeoutError("the program went silent")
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
    status = proc.wait(timeout=timeout)
    return status, err, time.monotonic() - start, bytes(data), times


def strip_console_noise(data, times):
    """Keeps only the program's own bytes, each with the time it arrived."""
    kept, kept_times, last = bytearray(), [], 0
    for noise in CONSOLE_NOISE.finditer(data):
        kept += data[last:noise.start()]
        kept_times += times[last:noise.start()]
        last = noise.end()
    kept += data[last:]
    kept_times += times[last:]
    return bytes(kept), kept_times
