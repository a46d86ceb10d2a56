#!/usr/bin/env python3
"""Writes src/text/UpperTable.inc: the upper-case table Windows compares names by.

The simple upper-case mapping of the Basic Multilingual Plane (the C library's towupper in a
UTF-8 locale), taken only where the upper case's lower case is the letter again: Windows' table
(as Wine builds it) leaves the others alone, such as the dotless i, the long s, the final sigma,
the micro sign and the title-case digraphs, so that no name folds onto another script's letter.
The contract test checks the whole plane against the system. Rows: first, last, delta (mod
2^16), stride.
"""
import ctypes
import locale
import sys

locale.setlocale(locale.LC_ALL, "C.UTF-8")
libc = ctypes.CDLL("libc.so.6")
libc.towupper.restype = ctypes.c_uint32
libc.towupper.argtypes = [ctypes.c_uint32]
libc.towlower.restype = ctypes.c_uint32
libc.towlower.argtypes = [ctypes.c_uint32]

pairs = []
for c in range(0x10000):
    if 0xD800 <= c < 0xE000:
        continue
    u = libc.towupper(c)
    if u != c and u < 0x10000 and libc.towlower(u) == c:
        pairs.append((c, u))

rows = []
i = 0
while i < len(pairs):
    c, u = pairs[i]
    delta, j, stride = u - c, i, 1
    if i + 1 < len(pairs) and pairs[i + 1][0] - c in (1, 2) and pairs[i + 1][1] - pairs[i + 1][0] == delta:
        stride = pairs[i + 1][0] - c
        while (j + 1 < len(pairs) and pairs[j + 1][0] - pairs[j][0] == stride
               and pairs[j + 1][1] - pairs[j + 1][0] == delta):
            j += 1
    rows.append((c, pairs[j][0], delta & 0xFFFF, stride))
    i = j + 1

out = sys.argv[1] if len(sys.argv) > 1 else "src/text/UpperTable.inc"
with open(out, "w") as f:
    f.write("// Made by scripts/make-upper-table.py: first, last, delta (mod 2^16), stride.\n")
    for row in rows:
        f.write("{0x%04X, 0x%04X, 0x%04X, %d},\n" % row)
