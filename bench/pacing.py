#!/usr/bin/env python3
"""Pacing benchmark: how close each pause of the transcript is to 1000 ms.

Runs the built program on a pseudo-terminal, timestamps every byte, and
reports per pause the overshoot (line end arrival - number arrival - 1000 ms)
as median, p90 and max, the latency of the first byte, and the whole run's
time against 30.000 s. Sets no limits; it only measures.

    bench/pacing.py [--runs N] [--tsv FILE] [--windows] PROGRAM...
"""
import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from terminal import arrivals, read_terminal, strip_console_noise, transcript  # noqa: E402

PAUSE = 1.000
TIMEOUT = 120


def measure(program, windows):
    """One run: (overshoots in ms, first byte latency in ms, run seconds)."""
    status, _, seconds, data, times = read_terminal(program, TIMEOUT)
    if windows:
        data, times = strip_console_noise(data, times)
    if status != 0 or data != transcript(b"\n"):
        raise SystemExit(f"unexpected run: status {status}, output {data[:80]!r}")
    overshoots = [(line_end - shown - PAUSE) * 1000.0 for _, shown, line_end in arrivals(times)]
    return overshoots, times[0] * 1000.0, seconds


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--tsv", help="write each pause's overshoot here")
    parser.add_argument("--windows", action="store_true",
                        help="the program is a Windows build under Wine")
    parser.add_argument("program", nargs="+")
    opts = parser.parse_args()

    rows = []
    for run in range(opts.runs):
        overshoots, first_byte, seconds = measure(opts.program, opts.windows)
        rows += [(run, i + 1, o) for i, o in enumerate(overshoots)]
        print(f"run {run + 1}: overshoot median {statistics.median(overshoots):.3f} ms, "
              f"p90 {percentile(overshoots, 0.9):.3f} ms, max {max(overshoots):.3f} ms; "
              f"first byte {first_byte:.1f} ms; total {seconds:.3f} s "
              f"({(seconds - 30.0) * 1000.0:+.1f} ms against 30.000 s)")
    if opts.tsv:
        with open(opts.tsv, "w") as out:
            out.write("run\tpause\tovershoot_ms\n")
            out.writelines(f"{r}\t{p}\t{o:.4f}\n" for r, p, o in rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
