#!/usr/bin/env python3
"""Draws the demo product's logo, Logo.bmp: an open cash book on a light ground, 80 x 45 pixels,
24-bit BMP. Standard library only; the output is the same on every run.

    python3 examples/demo/make-logo.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 80, 45

GROUND = (236, 240, 248)
COVER = (0, 64, 128)
PAGE = (255, 255, 255)
LINE = (160, 176, 208)
RED = (200, 32, 32)
GREEN = (0, 128, 64)
COIN = (232, 184, 40)
COIN_DARK = (168, 120, 16)


def draw():
    px = [[GROUND] * WIDTH for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                px[y][x] = c

    def disc(cx, cy, r, c):
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    px[y][x] = c

    # The book: cover, two pages, the fold.
    rect(6, 6, 58, 41, COVER)
    rect(8, 8, 31, 39, PAGE)
    rect(33, 8, 56, 39, PAGE)
    rect(31, 6, 33, 41, COVER)
    # Ledger lines with entries in and out.
    for y in range(12, 38, 4):
        rect(10, y, 29, y + 1, LINE)
        rect(35, y, 54, y + 1, LINE)
    for i, y in enumerate(range(14, 36, 4)):
        rect(20, y - 1, 20 + 6 + 2 * (i % 3), y, GREEN)
        rect(45, y - 1, 45 + 4 + 3 * ((i + 1) % 3), y, RED)
    # A coin beside the book.
    disc(68, 30, 9, COIN_DARK)
    disc(68, 30, 7.5, COIN)
    rect(67, 25, 69, 36, COIN_DARK)
    return px


def write_bmp(path, px):
    row = (WIDTH * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        line = bytearray()
        for r, g, b in px[y]:
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    write_bmp(os.path.join(HERE, "Logo.bmp"), draw())
