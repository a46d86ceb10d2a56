#!/usr/bin/env python3
"""Draws the program's pictures (button glyphs, page symbols, the icon) and writes them with the
resource script and the id header. Standard library only; the output is the same on every run.

    python3 resources/make-pictures.py            # writes into resources/
    python3 resources/make-pictures.py --preview DIR   # also enlarged PNGs for looking at them
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The colour of pixels that are not drawn: bitmap buttons and transparent images take the
# bottom-left pixel's colour as transparent, so every picture keeps that corner free.
KEY = (255, 0, 255)

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK_GREY = (64, 64, 64)
GREY = (128, 128, 128)
LIGHT_GREY = (192, 192, 192)
GREEN = (0, 160, 0)
DARK_GREEN = (0, 96, 0)
LIGHT_GREEN = (96, 208, 96)
RED = (208, 0, 0)
DARK_RED = (128, 0, 0)
LIGHT_RED = (240, 96, 96)
BLUE = (0, 64, 192)
DARK_BLUE = (0, 32, 128)
LIGHT_BLUE = (96, 160, 240)
FOLDER = (240, 200, 80)
FOLDER_LIGHT = (255, 232, 144)
FOLDER_DARK = (160, 112, 16)
BROWN = (160, 96, 40)
BROWN_LIGHT = (208, 152, 88)
BROWN_DARK = (96, 56, 16)


class Picture:
    """A small raster with shapes sampled at pixel centres (no anti-aliasing)."""

    def __init__(self, width, height, background=KEY):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def get(self, x, y):
        return self.pixels[y][x]

    def rect(self, x0, y0, x1, y1, color):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y][x] = color

    def frame(self, x0, y0, x1, y1, color):
        self.rect(x0, y0, x1, y0 + 1, color)
        self.rect(x0, y1 - 1, x1, y1, color)
        self.rect(x0, y0, x0 + 1, y1, color)
        self.rect(x1 - 1, y0, x1, y1, color)

    def polygon(self, points, color):
        for y in range(self.height):
            cy = y + 0.5
            crossings = []
            n = len(points)
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if (ya <= cy < yb) or (yb <= cy < ya):
                    crossings.append(xa + (cy - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for a, b in zip(crossings[0::2], crossings[1::2]):
                for x in range(self.width):
                    if a <= x + 0.5 < b:
                        self.pixels[y][x] = color

    def ellipse(self, cx, cy, rx, ry, color):
        for y in range(self.height):
            for x in range(self.width):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.pixels[y][x] = color

    def ring(self, cx, cy, r_outer, r_inner, color):
        for y in range(self.height):
            for x in range(self.width):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r_inner < d <= r_outer:
                    self.pixels[y][x] = color

    def line(self, x0, y0, x1, y1, width, color):
        """A stroke of the given width between two points (round ends)."""
        half = width / 2.0
        length2 = (x1 - x0) ** 2 + (y1 - y0) ** 2
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / length2))
                qx, qy = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
                if math.hypot(px - qx, py - qy) <= half:
                    self.pixels[y][x] = color

    def polyline(self, points, width, color):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, color)

    def outline(self, inside, color):
        """Draws color on every non-inside pixel that touches an inside pixel (4-neighbours)."""
        marks = []
        for y in range(self.height):
            for x in range(self.width):
                if inside(self.pixels[y][x]):
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.width and 0 <= ny < self.height and inside(self.pixels[ny][nx]):
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.pixels[y][x] = color

    def mirrored(self):
        result = Picture(self.width, self.height)
        result.pixels = [list(reversed(row)) for row in self.pixels]
        return result

    def engraved(self):
        """The greyed-out look of a disabled glyph: dark parts as a white copy one pixel down
        and right under a grey copy."""
        result = Picture(self.width, self.height)
        ink = [[c != KEY and sum(c) < 3 * 192 for c in row] for row in self.pixels]
        for y in range(self.height):
            for x in range(self.width):
                if ink[y][x]:
                    result.put(x + 1, y + 1, WHITE)
        for y in range(self.height):
            for x in range(self.width):
                if ink[y][x]:
                    result.put(x, y, GREY)
        result.put(0, self.height - 1, KEY)
        return result


def is_color(*colors):
    return lambda c: c in colors


def not_key(c):
    return c != KEY


# ---------------------------------------------------------------- 16 x 16 button glyphs

def weiter():
    p = Picture(16, 16)
    p.polygon([(1, 6), (8, 6), (8, 2), (15, 8), (8, 14), (8, 10), (1, 10)], GREEN)
    p.polygon([(2, 7), (9, 7), (9, 4.5), (11.5, 7)], LIGHT_GREEN)
    p.outline(is_color(GREEN, LIGHT_GREEN), DARK_GREEN)
    return p


def abbruch():
    p = Picture(16, 16)
    p.line(4, 4, 12, 12, 3.2, RED)
    p.line(12, 4, 4, 12, 3.2, RED)
    p.outline(is_color(RED), DARK_RED)
    return p


def ok():
    p = Picture(16, 16)
    p.polyline([(3, 8.5), (6.5, 12), (13, 4)], 3.0, GREEN)
    p.outline(is_color(GREEN), DARK_GREEN)
    return p


def ja():
    p = Picture(16, 16)
    p.ellipse(8, 8, 7, 7, GREEN)
    p.ring(8, 8, 7.2, 6.2, DARK_GREEN)
    p.polyline([(4.5, 8.5), (7, 11), (11.5, 5.5)], 2.0, WHITE)
    return p


def nein():
    p = Picture(16, 16)
    p.ellipse(8, 8, 7, 7, RED)
    p.ring(8, 8, 7.2, 6.2, DARK_RED)
    p.rect(4, 7, 12, 10, WHITE)
    return p


def beenden():
    p = Picture(16, 16)
    # Door frame and the open door leaf, an arrow leaving through it.
    p.rect(2, 1, 11, 15, DARK_GREY)
    p.rect(3, 2, 10, 15, (40, 40, 40))
    p.polygon([(3, 2), (8, 4), (8, 15.5), (3, 15)], BROWN)
    p.rect(6, 9, 7, 10, FOLDER)
    p.polygon([(9, 6.5), (12, 6.5), (12, 4), (15.5, 8), (12, 12), (12, 9.5), (9, 9.5)], GREEN)
    p.outline(is_color(GREEN), DARK_GREEN)
    p.put(0, 15, KEY)
    return p


def starten():
    p = Picture(16, 16)
    p.polygon([(4, 2), (14, 8), (4, 14)], GREEN)
    p.polygon([(5, 4), (8, 6), (5, 8)], LIGHT_GREEN)
    p.outline(is_color(GREEN, LIGHT_GREEN), DARK_GREEN)
    return p


def arrow_right():
    p = Picture(16, 16)
    p.polygon([(2, 6.5), (7, 6.5), (7, 3), (12.5, 8), (7, 13), (7, 9.5), (2, 9.5)], BLACK)
    return p


# ---------------------------------------------------------------- 32 x 32 symbols

def folder(p, x, y, w, h):
    """A closed folder with its tab, at x, y of size w x h."""
    tab_w = w * 2 // 5
    p.polygon([(x, y + 3), (x + 2, y), (x + tab_w, y), (x + tab_w + 3, y + 3)], FOLDER_DARK)
    p.rect(x, y + 3, x + w, y + h, FOLDER)
    p.rect(x + 1, y + 6, x + w - 1, y + 7, FOLDER_LIGHT)
    p.rect(x, y + 5, x + w, y + 6, FOLDER_DARK)
    p.outline(is_color(FOLDER, FOLDER_LIGHT, FOLDER_DARK), BROWN_DARK)


def ordner():
    p = Picture(32, 32)
    folder(p, 2, 6, 28, 21)
    p.rect(3, 27, 31, 28, GREY)  # a shadow under the folder
    p.rect(30, 10, 31, 27, GREY)
    return p


def suchen():
    p = Picture(32, 32)
    folder(p, 1, 4, 24, 18)
    # Magnifying glass over the corner of the folder.
    p.line(23, 23, 29, 29, 4.0, BROWN_DARK)
    p.ellipse(19, 19, 6.5, 6.5, LIGHT_BLUE)
    p.ellipse(17.5, 17.5, 2.5, 2.5, WHITE)
    p.ring(19, 19, 7.5, 6.0, DARK_GREY)
    p.put(0, 31, KEY)
    return p


def page(p, x, y, w, h):
    """A sheet of paper with a folded corner and lines of text."""
    fold = 6
    p.polygon([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)], DARK_GREY)
    p.polygon([(x + 1, y + 1), (x + w - fold - 0.5, y + 1), (x + w - 1, y + fold + 0.5), (x + w - 1, y + h - 1),
               (x + 1, y + h - 1)], WHITE)
    p.polygon([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)], LIGHT_GREY)
    for row in range(y + 9, y + h - 3, 3):
        p.rect(x + 3, row, x + w - 3, row + 1, LIGHT_BLUE)


def kopieren():
    p = Picture(32, 32)
    page(p, 1, 1, 16, 21)
    page(p, 14, 9, 16, 21)
    p.polygon([(6, 24), (11, 24), (11, 21), (16, 26), (11, 31), (11, 28), (6, 28)], GREEN)
    p.outline(is_color(GREEN), DARK_GREEN)
    p.put(0, 31, KEY)
    return p


def prggruppe():
    p = Picture(32, 32)
    # A program window: title bar, frame and four program symbols in it.
    p.rect(2, 4, 30, 28, WHITE)
    p.rect(2, 4, 30, 9, BLUE)
    p.rect(24, 5, 29, 8, LIGHT_GREY)
    p.frame(1, 3, 31, 29, DARK_GREY)
    for (x, y, color, dark) in ((6, 12, RED, DARK_RED), (18, 12, GREEN, DARK_GREEN),
                                (6, 20, FOLDER, FOLDER_DARK), (18, 20, LIGHT_BLUE, BLUE)):
        p.rect(x, y, x + 7, y + 6, color)
        p.frame(x, y, x + 7, y + 6, dark)
    p.rect(3, 29, 32, 30, GREY)
    return p


# ---------------------------------------------------------------- the program's icon

def installer_icon(size):
    """A parcel with an arrow going into it: installing."""
    p = Picture(size, size)
    s = size / 32.0
    box_top = 14 * s
    # Parcel: front, side and open flaps.
    p.polygon([(3 * s, box_top), (23 * s, box_top), (23 * s, 30 * s), (3 * s, 30 * s)], BROWN_LIGHT)
    p.polygon([(23 * s, box_top), (29 * s, box_top - 4 * s), (29 * s, 26 * s), (23 * s, 30 * s)], BROWN)
    p.polygon([(3 * s, box_top), (9 * s, box_top - 4 * s), (29 * s, box_top - 4 * s), (23 * s, box_top)], BROWN_DARK)
    p.rect(round(11 * s), round(box_top), round(15 * s), round(30 * s), FOLDER_LIGHT)  # tape
    p.outline(is_color(BROWN_LIGHT, BROWN, BROWN_DARK, FOLDER_LIGHT), (72, 40, 8))
    # Arrow from above into the parcel.
    p.polygon([(13 * s, 1 * s), (19 * s, 1 * s), (19 * s, 11 * s), (24 * s, 11 * s), (16 * s, 20 * s),
               (8 * s, 11 * s), (13 * s, 11 * s)], GREEN)
    if size >= 32:
        p.polygon([(14 * s, 2 * s), (16 * s, 2 * s), (16 * s, 12 * s), (11 * s, 12 * s)], LIGHT_GREEN)
    p.outline(is_color(GREEN, LIGHT_GREEN), DARK_GREEN)
    return p


# ---------------------------------------------------------------- file formats

def bmp_bytes(p):
    """An uncompressed BMP, rows bottom-up: 4 bits with a palette when the picture has at most
    16 colours (all of ours; a quarter of the size in Setup.exe), else 24 bits."""
    colours = sorted({c for row in p.pixels for c in row})
    if len(colours) <= 16:
        index = {c: i for i, c in enumerate(colours)}
        row_size = ((p.width + 1) // 2 + 3) & ~3
        data = bytearray()
        for y in range(p.height - 1, -1, -1):
            row = bytearray()
            line = [index[c] for c in p.pixels[y]] + [0]
            for x in range(0, p.width, 2):
                row.append((line[x] << 4) | (line[x + 1] if x + 1 < p.width else 0))
            row += b"\0" * (row_size - len(row))
            data += row
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
        header = struct.pack("<IiiHHIIiiII", 40, p.width, p.height, 1, 4, 0, len(data), 2835, 2835,
                             len(colours), 0)
        offset = 14 + len(header) + len(palette)
        file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
        return file_header + header + palette + bytes(data)
    row_size = (p.width * 3 + 3) & ~3
    data = bytearray()
    for y in range(p.height - 1, -1, -1):
        row = bytearray()
        for r, g, b in p.pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<IiiHHIIiiII", 40, p.width, p.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + bytes(data)


def ico_image(p):
    """One icon image: 16 palette colours (the icon has fewer, so nothing is lost, at a sixth of
    the bytes of 32-bit colour) and the AND mask, which makes key pixels transparent."""
    colours = sorted(set(c for row in p.pixels for c in row if c != KEY))
    assert len(colours) < 16, "the icon needs more than 16 colours"
    colours = [(0, 0, 0)] + colours  # index 0: black under the transparent pixels
    colours += [(0, 0, 0)] * (16 - len(colours))
    index = {c: i for i, c in enumerate(colours) if i == 0 or c != (0, 0, 0)}
    index[KEY] = 0
    row_size = ((p.width * 4 + 31) // 32) * 4
    xor = bytearray()
    for y in range(p.height - 1, -1, -1):
        line = [index[c] for c in p.pixels[y]] + [0]
        row = bytearray((line[x] << 4) | line[x + 1] for x in range(0, p.width, 2))
        xor += row + b"\0" * (row_size - len(row))
    mask_row = ((p.width + 31) // 32) * 4
    mask = bytearray()
    for y in range(p.height - 1, -1, -1):
        row = bytearray(mask_row)
        for x, c in enumerate(p.pixels[y]):
            if c == KEY:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    header = struct.pack("<IiiHHIIiiII", 40, p.width, p.height * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + palette + bytes(xor) + bytes(mask)


def ico_bytes(pictures):
    images = [ico_image(p) for p in pictures]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for p, image in zip(pictures, images):
        out += struct.pack("<BBBBHHII", p.width % 256, p.height % 256, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def png_bytes(p, scale):
    """An enlarged preview; key pixels shown in the button face grey."""
    raw = bytearray()
    for row in p.pixels:
        line = bytearray()
        for c in row:
            line += bytes((212, 208, 200) if c == KEY else c) * scale
        for _ in range(scale):
            raw += b"\0" + line

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", p.width * scale, p.height * scale, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


# ---------------------------------------------------------------- the link cursor

# A pointing hand: X black, . white, blank transparent; the hot spot is the finger's tip.
HAND = [
    "     XX",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..XXX",
    "    X..X..XXX",
    "    X..X..X..XX",
    " XX X..X..X..X.X",
    "X..XX........X.X",
    "X...X..........X",
    " X.............X",
    "  X............X",
    "  X...........X",
    "   X..........X",
    "   X.........X",
    "    X........X",
    "    X........X",
    "    XXXXXXXXXX",
]
HAND_HOTSPOT = (5, 0)


def cur_bytes(rows, hotspot, size=32):
    """A monochrome 32 x 32 cursor: AND mask 1 and XOR 0 leave the screen as it is."""
    stride = size // 8
    xor = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = rows[y] if y < len(rows) else ""
        x_bits, m_bits = bytearray(stride), bytearray(stride)
        for x in range(size):
            c = row[x] if x < len(row) else " "
            if c == " ":
                m_bits[x // 8] |= 0x80 >> (x % 8)
            elif c == ".":
                x_bits[x // 8] |= 0x80 >> (x % 8)
        xor += x_bits
        mask += m_bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + palette + bytes(xor) + bytes(mask)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


CURSOR_ID = 201


# ---------------------------------------------------------------- the picture table

PICTURES = [
    # id name, number, file, what draws it, where it is used
    ("IDB_WEITER", 101, "weiter", weiter, "forward button"),
    ("IDB_ABBRUCH", 102, "abbruch", abbruch, "cancel button"),
    ("IDB_OK", 103, "ok", ok, "OK button"),
    ("IDB_JA", 104, "ja", ja, "yes button"),
    ("IDB_NEIN", 105, "nein", nein, "no button"),
    ("IDB_BEENDEN", 106, "beenden", beenden, "finish button"),
    ("IDB_STARTEN", 107, "starten", starten, "start button"),
    ("IDB_SUCHEN", 108, "suchen", suchen, "browse button, above its caption (32 x 32)"),
    ("IDB_ORDNER", 109, "ordner", ordner, "folder symbol of the target page (32 x 32)"),
    ("IDB_KOPIEREN", 110, "kopieren", kopieren, "symbol of the copy page (32 x 32)"),
    ("IDB_PRGGRUPPE", 111, "prggruppe", prggruppe, "symbol of the program group page (32 x 32)"),
    ("IDB_RECHTS", 112, "rechts", arrow_right, "module page: move to the right"),
    ("IDB_RECHTS_GRAU", 113, "rechts_grau", lambda: arrow_right().engraved(), "the same, greyed out"),
    ("IDB_LINKS", 114, "links", lambda: arrow_right().mirrored(), "module page: move to the left"),
    ("IDB_LINKS_GRAU", 115, "links_grau", lambda: arrow_right().mirrored().engraved(), "the same, greyed out"),
]

ICON_ID = 1
MANIFEST_ID = 1


def resource_ids_h():
    lines = [
        "// Resource ids of the program's icon and pictures. Written by make-pictures.py.",
        "#pragma once",
        "",
        "#define IDI_SETUP %d" % ICON_ID,
        "#define IDC_LINKHAND %d  // the effect label's link cursor" % CURSOR_ID,
        "",
    ]
    for name, number, _, _, use in PICTURES:
        lines.append("#define %-16s %d  // %s" % (name, number, use))
    lines += [
        "",
        "#ifndef RC_INVOKED",
        "namespace resources {",
        "// The file of each picture in the resources folder, for loading without the resource section.",
        "struct PictureFile {",
        "    int id;",
        "    const char* file;",
        "};",
        "inline constexpr PictureFile kPictureFiles[] = {",
    ]
    for name, _, file, _, _ in PICTURES:
        lines.append('    {%s, "%s.bmp"},' % (name, file))
    lines += ["};", "}  // namespace resources", "#endif", ""]
    return "\n".join(lines)


def pictures_rc():
    lines = [
        "// The pictures as their BMP files, by id, and the link cursor. Written by make-pictures.py.",
        '#include "ResourceIds.h"',
        "",
    ]
    for name, _, file, _, _ in PICTURES:
        lines.append('%s RCDATA "%s.bmp"' % (name, file))
    lines.append('IDC_LINKHAND CURSOR "linkhand.cur"')
    lines.append("")
    return "\n".join(lines)


def setup_rc():
    return "\n".join([
        "// Resources of Setup.exe: icon, manifest and pictures. Written by make-pictures.py.",
        '#include "ResourceIds.h"',
        "",
        'IDI_SETUP ICON "Setup.ico"',
        "",
        "// RT_MANIFEST, the id of a program's own manifest. It is written without comments or",
        '// indentation, since it is carried as it stands: the program runs elevated, declares the',
        '// Windows versions it knows (7, 8, 8.1, 10 and 11, in that order), uses the common controls',
        "// version 6, and lays itself out for each monitor's density (per monitor v2 on Windows 10",
        "// 1703 and later, per monitor on 8.1, the system's density on 7), so text stays sharp.",
        '%d 24 "Setup.manifest"' % MANIFEST_ID,
        "",
        '#include "Pictures.rc"',
        "",
    ])


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"newline": "\n"})) as f:
        f.write(data)


def main(argv):
    preview = None
    if len(argv) == 3 and argv[1] == "--preview":
        preview = argv[2]
        os.makedirs(preview, exist_ok=True)
    for _, _, file, draw, _ in PICTURES:
        p = draw()
        assert p.get(0, p.height - 1) == KEY, file + ": the bottom-left pixel must stay transparent"
        write(os.path.join(HERE, file + ".bmp"), bmp_bytes(p))
        if preview:
            write(os.path.join(preview, file + ".png"), png_bytes(p, 8 if p.width <= 16 else 6))
    icons = [installer_icon(32), installer_icon(16)]
    write(os.path.join(HERE, "Setup.ico"), ico_bytes(icons))
    write(os.path.join(HERE, "linkhand.cur"), cur_bytes(HAND, HAND_HOTSPOT))
    if preview:
        for p in icons:
            write(os.path.join(preview, "icon%d.png" % p.width), png_bytes(p, 8 if p.width <= 16 else 6))
    write(os.path.join(HERE, "ResourceIds.h"), resource_ids_h())
    write(os.path.join(HERE, "Pictures.rc"), pictures_rc())
    write(os.path.join(HERE, "Setup.rc"), setup_rc())


if __name__ == "__main__":
    main(sys.argv)
