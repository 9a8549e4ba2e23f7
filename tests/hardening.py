#!/usr/bin/env python3
"""Checks that an ELF program was built hardened: PIE, full RELRO, a
non-executable stack and the stack protector. Usage: hardening.py PROGRAM"""
import sys

import harness


def readelf(*flags):
    return harness.output("readelf", "-W", *flags, sys.argv[1])


def main():
    header, segments = readelf("-h"), readelf("-l")
    dynamic, symbols = readelf("-d"), readelf("--dyn-syms")
    stack = [line for line in segments.splitlines() if "GNU_STACK" in line]
    checks = {
        "position-independent (PIE)": "DYN (" in header,
        "RELRO segment": "GNU_RELRO" in segments,
        "bind now (full RELRO)": "BIND_NOW" in dynamic or "NOW" in dynamic.split("FLAGS_1", 1)[-1],
        "non-executable stack": len(stack) == 1 and "RWE" not in stack[0],
        "stack protector": "__stack_chk_fail" in symbols,
    }
    failed = [name for name, ok in checks.items() if not ok]
    for name, ok in checks.items():
        print(f"{'ok  ' if ok else 'FAIL'} {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
