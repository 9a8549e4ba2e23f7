#!/usr/bin/env python3
"""The transcript as a user might write it in Python instead of running the
program: write each number, flush, time.sleep(1), then write its line end."""
import sys
import time

for pair, odd in zip(range(1, 16), range(21, 50, 2)):
    for n in (pair, odd):
        sys.stdout.write(str(n))
        sys.stdout.flush()
        time.sleep(1)
        sys.stdout.write("\n")
        sys.stdout.flush()
