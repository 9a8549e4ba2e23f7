#!/usr/bin/env python3
"""Summarises the pacing benchmark's TSV (runner, run, pause, overshoot_ms,
first_byte_ms, run_seconds) as a Markdown table, and writes each runner's
overshoot distribution as a CDF for the plot (bench/pacing.gp), headed by
the runner's title.

    bench/report.py TSV TABLE_MD CDF_PREFIX [NAME=TITLE...]
"""
import collections
import statistics
import sys


def percentile(values, fraction):
    """The value at `fraction` of the sorted values (the nearest rank below)."""
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    tsv, table, cdf_prefix = sys.argv[1:4]
    titles = dict(pair.split("=", 1) for pair in sys.argv[4:])
    overshoots = collections.defaultdict(list)
    runs = collections.defaultdict(dict)
    with open(tsv) as rows:
        for row in rows:
            name, run, _, overshoot, first_byte, seconds = row.split("\t")
            overshoots[name].append(float(overshoot))
            runs[name][run] = (float(first_byte), float(seconds))

    lines = ["| runner | overshoot median | p90 | max | first byte (median) | whole run |",
             "|---|---|---|---|---|---|"]
    for name, values in overshoots.items():
        firsts = [f for f, _ in runs[name].values()]
        totals = [s for _, s in runs[name].values()]
        title = titles.get(name, name)
        lines.append(f"| {title} | {statistics.median(values):.3f} ms | {percentile(values, 0.9):.3f} ms "
                     f"| {max(values):.3f} ms | {statistics.median(firsts):.1f} ms "
                     f"| {min(totals):.3f}–{max(totals):.3f} s |")
        with open(f"{cdf_prefix}{name}.tsv", "w") as cdf:
            ordered = sorted(values)
            cdf.write(f"overshoot_ms\t{title}\n")
            cdf.writelines(f"{max(v, 0.0011):.4f}\t{(i + 1) / len(ordered):.4f}\n"
                           for i, v in enumerate(ordered))
    with open(table, "w") as out:
        out.write("\n".join(lines) + "\n")
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
