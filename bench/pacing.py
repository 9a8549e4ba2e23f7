#!/usr/bin/env python3
"""Pacing benchmark: how close each pause of the transcript is to 1000 ms.

Runs a program on a pseudo-terminal, timestamps every byte, and reports per
pause the overshoot (line end arrival - number arrival - 1000 ms) as median,
p90 and max, the latency of the first byte, and the whole run's time against
30.000 s. Sets no limits; it only measures. Needs tests/ on PYTHONPATH, as
bench/run and CTest give it.

    bench/pacing.py [--runs N] [--tsv FILE] [--name NAME] [--windows] PROGRAM...
"""
import argparse
import statistics
import sys

import harness
from report import percentile

PAUSE = 1.000


def measure(program, windows):
    """One run: (overshoots in ms, first byte latency in ms, run seconds)."""
    result = harness.run_on_terminal(program)
    if windows:
        result = harness.without_console_noise(result)
    if result.status != 0 or result.out != harness.transcript(b"\n"):
        raise SystemExit(f"unexpected run: status {result.status}, output {result.out[:80]!r}")
    overshoots = [(a.line_end - a.shown - PAUSE) * 1000.0 for a in harness.arrivals(result)]
    return overshoots, result.times[0] * 1000.0, result.seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--tsv", help="append each pause's overshoot here")
    parser.add_argument("--name", default="program", help="the runner's name in the TSV")
    parser.add_argument("--windows", action="store_true",
                        help="the program is a Windows build under Wine")
    parser.add_argument("program", nargs="+")
    opts = parser.parse_args()

    rows = []
    for run in range(opts.runs):
        overshoots, first_byte, seconds = measure(opts.program, opts.windows)
        rows += [(opts.name, run, i + 1, o, first_byte, seconds) for i, o in enumerate(overshoots)]
        print(f"run {run + 1}: overshoot median {statistics.median(overshoots):.3f} ms, "
              f"p90 {percentile(overshoots, 0.9):.3f} ms, max {max(overshoots):.3f} ms; "
              f"first byte {first_byte:.1f} ms; total {seconds:.3f} s "
              f"({(seconds - 30.0) * 1000.0:+.1f} ms against 30.000 s)", flush=True)
    if opts.tsv:
        with open(opts.tsv, "a") as out:
            out.writelines(f"{n}\t{r}\t{p}\t{o:.4f}\t{f:.2f}\t{s:.4f}\n" for n, r, p, o, f, s in rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
