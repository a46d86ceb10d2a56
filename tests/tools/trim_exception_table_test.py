#!/usr/bin/env python3
"""The exception-table trimming on small hand-made x64 programs: leaf entries leave, others stay,
and a table that does not fill its section exactly is refused with the file left as it was."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                      "trim-exception-table.py")


def program(entries, section_size):
    """A PE32+ image: .text (unwind infos at 0x1000) and .pdata (the table at 0x2000)."""
    pe, opt_size, align = 0x40, 240, 0x200
    data = bytearray(0x600)
    data[0:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, pe)
    data[pe:pe + 4] = b"PE\0\0"
    struct.pack_into("<HHIIIHH", data, pe + 4, 0x8664, 2, 0, 0, 0, opt_size, 0x22)
    opt = pe + 24
    struct.pack_into("<H", data, opt, 0x20B)
    struct.pack_into("<I", data, opt + 8, 0x400)  # size of initialised data
    struct.pack_into("<II", data, opt + 32, 0x1000, align)
    struct.pack_into("<I", data, opt + 108, 16)
    struct.pack_into("<II", data, opt + 112 + 8 * 3, 0x2000, 12 * len(entries))
    sections = opt + opt_size
    for i, (name, va, size, raw) in enumerate(((b".text", 0x1000, 0x200, 0x200),
                                               (b".pdata", 0x2000, section_size, 0x400))):
        at = sections + 40 * i
        data[at:at + 8] = name.ljust(8, b"\0")
        struct.pack_into("<IIII", data, at + 8, size, va, align, raw)
    # Unwind infos: version 1, no flags; the first without codes (a leaf), the second with one.
    data[0x200:0x204] = bytes([1, 0, 0, 0])
    data[0x210:0x216] = bytes([1, 4, 1, 0, 4, 0x32])
    for i, leaf in enumerate(entries):
        struct.pack_into("<III", data, 0x400 + 12 * i, 0x1000 + 16 * i, 0x1000 + 16 * i + 8,
                         0x1000 if leaf else 0x1010)
    return bytes(data)


class TrimTest(unittest.TestCase):
    def run_on(self, image):
        with tempfile.NamedTemporaryFile(suffix=".exe", delete=False) as f:
            f.write(image)
        try:
            done = subprocess.run([sys.executable, SCRIPT, f.name], capture_output=True, text=True)
            with open(f.name, "rb") as result:
                return done, result.read()
        finally:
            os.unlink(f.name)

    def test_leaf_entries_leave_the_others_stay_in_order(self):
        done, after = self.run_on(program([True, False, True], 36))
        self.assertEqual(done.returncode, 0, done.stderr)
        pe = 0x40
        self.assertEqual(struct.unpack_from("<II", after, pe + 24 + 112 + 24), (0x2000, 12))
        self.assertEqual(struct.unpack_from("<III", after, 0x400), (0x1010, 0x1018, 0x1010))

    def test_a_section_larger_or_smaller_than_its_table_is_refused(self):
        for section_size in (48, 24):
            with self.subTest(section_size=section_size):
                image = program([True, False, True], section_size)
                done, after = self.run_on(image)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn("the table 36", done.stderr)
                self.assertEqual(after, image)


if __name__ == "__main__":
    unittest.main()
