#!/bin/sh
# The transcript as a user might write it in POSIX sh instead of running the
# program: each number, a one-second sleep, then its line end.
pair=1
odd=21
while [ "$pair" -le 15 ]; do
  for n in "$pair" "$odd"; do
    printf %d "$n"
    sleep 1
    printf '\n'
  done
  pair=$((pair + 1))
  odd=$((odd + 2))
done
