#!/usr/bin/env python3
"""Writes a long draw history for the benchmarks: the shipped draws with generated earlier ones in front.

usage: makeLongHistory.py OUT [FACTOR]   (FACTOR 10: ten times the shipped history)

The generated draws are random (fixed seed, so every run writes the same file), 150 a year, in years before
the first shipped one, in the shipped file's line format. Never commit the output.
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED = os.path.join(HERE, "..", "data", "draws.txt")
PER_YEAR = 150


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    factor = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    with open(SHIPPED, "rb") as f:
        shipped = [line.rstrip(b"\r\n") for line in f if line.strip()]
    first_year = int(shipped[0][:4])
    extra = len(shipped) * (factor - 1)
    rng = random.Random(20030101)
    years = (extra + PER_YEAR - 1) // PER_YEAR
    lines = []
    for i in range(extra):
        year = first_year - years + i // PER_YEAR
        reds = sorted(rng.sample(range(1, 34), 6))
        blue = rng.randint(1, 16)
        lines.append(("%04d%03d:" % (year, i % PER_YEAR + 1) + "-".join("%02d" % n for n in reds + [blue])).encode())
    with open(out, "wb") as f:
        f.write(b"\n".join(lines + shipped) + b"\n")


if __name__ == "__main__":
    main()
