#!/usr/bin/env python3
"""Writes point-sample.txt, the free-column input of the point text golden
test: many numbers of every length and magnitude, values that fall exactly
halfway between two printed values, decimal commas, exponents, long digit
strings, CP1251 names, blank and short lines, LF and CR LF line ends.

    python3 tests/data/golden/make_point_sample.py > tests/data/golden/point-sample.txt
"""
import random
import sys

rng = random.Random(20240610)
lines = []


def num(v, decimals, comma=False):
    text = "%.*f" % (decimals, v)
    return text.replace(".", ",") if comma else text


# Survey-like points: plane coordinates in metres, 0 to 6 decimals.
for i in range(600):
    d = rng.randrange(7)
    x = 4500000 + rng.random() * 400000
    y = rng.choice([300000, 5300000, 8400000, 9400000]) + rng.random() * 300000
    h = rng.random() * 2900 - 20
    comma = i % 11 == 0
    row = ["P%d" % (i + 1), num(x, d, comma), num(y, d, comma)]
    if i % 7 != 3:
        row.append(num(h, rng.randrange(5), comma))
    if i % 13 == 5:
        row.append("code%d" % i)
    sep = "\t" if i % 5 == 0 else " "
    lines.append(sep.join(row))

# Small values that sit exactly halfway between two printed values for 0, 2,
# 3 and 9 decimals, their neighbours, and small values of every size.
ties = [0.5, 1.5, 2.5, 0.125, 0.375, 0.625, 0.875, 0.0625, 0.1875, 0.3125, 0.4375,
        2 ** -10, 3 * 2 ** -10, 5 * 2 ** -11, 0.0005, 0.0015, 1.0005, 2.675, 999.9995, 0.045]
for k, v in enumerate(ties):
    for s in (1, -1):
        lines.append("T%d %r %r %r" % (k, s * v, v + k, v))
for i in range(150):
    e = rng.randrange(-12, 3)
    v = (rng.random() * 2 - 1) * 10 ** e
    lines.append("S%d %.17g %.17g %.6f" % (i, v, abs(v) * 3, rng.random() * 10))

# Long digit strings, exponents, signs, zeros.
for i in range(80):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(14, 30)))
    point = rng.randrange(1, 8)
    lines.append("L%d %s.%s %s %s" % (i, digits[:point], digits[point:], digits[:point + 3], "+1.5e2"))
lines += ["E1 4.7e6 2.5E5 1e2", "E2 +4700000.5 -0.0 0", "E3 0.000 000123.4500 -0", "E4 1e-5 2e-320 3",
          "E5 1e400 5 6", "E6 4700000,125,5 300000,5 7"]

# Rows that are not points, and names in code page 1251.
lines += ["", "   ", "only 4700000.5", "# comment line", "Name x y h", "\tlead 4700000.25 300000.75 12.5"]
for i in range(30):
    lines.append("\u0422\u043e\u0447\u043a\u0430%d %.3f %.3f %.2f \u0431\u0435\u043b" %
                 (i, 4600000 + i * 1234.5678, 400000 + i * 876.54321, 100 + i * 0.25))

# Quotes separate; a number followed by a degree sign or a mark fails its
# line; a NUL fails its line; a long line.
lines += ['Q1 "4700000.5" \'300000.25\' 12', "Q2 4700000.5\u00b0 300000.25\u201d 12 `x`",
          "Q3 \u201c4700000.5\u201d \u2018300000.25\u2019 7", "N1 4700000.5 300000.5\0 99 junk",
          "W1 4700000.5 300000.5 12.5 " + "word " * 1200]

# Degrees, minutes and seconds with N and E (read as such in one setting).
for i in range(40):
    lat = "%d %d %s" % (41 + i % 3, rng.randrange(60), num(rng.random() * 60, rng.randrange(4), i % 4 == 0))
    lon = "%d %d %s" % (22 + i % 7, rng.randrange(60), num(rng.random() * 60, rng.randrange(4)))
    lines.append("D%d %s %s%s %s %s" % (i, lat, "N " if i % 2 else "", lon, "E" if i % 3 else "", num(rng.random() * 2000, 2)))

# Point 13 fails in the test's callback, height 999 has no height after it.
lines += ["F1 13 5 6", "F2 -5 5 6", "F3 4700000 300000 999"]

out = b""
for n, line in enumerate(lines):
    out += line.encode("cp1251") + (b"\r\n" if n % 3 else b"\n")
sys.stdout.buffer.write(out[:-2] if out.endswith(b"\r\n") else out[:-1])  # no line end after the last
