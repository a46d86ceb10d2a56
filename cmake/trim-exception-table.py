#!/usr/bin/env python3
"""Drops the exception-table entries of leaf functions from a linked x64 Windows program.

GCC and the GNU assembler describe every function in the exception table (.pdata), also those
that save no register and reserve no stack. The x64 calling convention needs no entry for such a
function: without one, the system unwinds it as a leaf (the return address on top of the stack),
which is exactly what its empty description says. The Microsoft linker leaves them out; so do we.
Each entry is 12 bytes, and a program of ours has some 400 of them.

An entry is dropped only when its unwind description has no unwind code, no handler and no
chained entry. The rest keep their order, the table's directory entry and section size shrink,
and the sections behind it move down in the file; their addresses in memory do not change, so
nothing that refers to them changes either. A program already signed, or of another machine, is
refused.

Usage: trim-exception-table.py PROGRAM.exe
"""
import struct
import sys

IMAGE_FILE_MACHINE_AMD64 = 0x8664
PE32_PLUS = 0x20B
EXCEPTION_DIRECTORY = 3
SECURITY_DIRECTORY = 4
DEBUG_DIRECTORY = 6


def fail(text):
    sys.exit("trim-exception-table: " + text)


def align(value, unit):
    return (value + unit - 1) // unit * unit


def main(path):
    data = bytearray(open(path, "rb").read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        fail(path + ": not a PE file")
    coff = pe + 4
    machine, sections, _, symbols, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, coff)
    opt = coff + 20
    if machine != IMAGE_FILE_MACHINE_AMD64 or struct.unpack_from("<H", data, opt)[0] != PE32_PLUS:
        fail(path + ": not an x64 program")
    file_alignment = struct.unpack_from("<I", data, opt + 36)[0]
    directories = opt + 112
    def directory(index):
        return struct.unpack_from("<II", data, directories + 8 * index)
    if directory(SECURITY_DIRECTORY)[1]:
        fail(path + ": signed already; trim before signing")
    if directory(DEBUG_DIRECTORY)[1]:
        fail(path + ": has a debug directory, whose file offsets this does not move")
    table_rva, table_size = directory(EXCEPTION_DIRECTORY)
    if not table_size:
        return

    headers = []
    for i in range(sections):
        at = opt + optional_size + 40 * i
        vsize, va, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
        headers.append((at, vsize, va, raw_size, raw))

    def offset(rva):
        for _, vsize, va, raw_size, raw in headers:
            if va <= rva < va + max(vsize, raw_size):
                return raw + rva - va
        fail(path + ": address %#x lies in no section" % rva)

    owner = [h for h in headers if h[2] <= table_rva < h[2] + h[1]]
    if len(owner) != 1 or owner[0][2] != table_rva:
        fail(path + ": the exception table is not a section of its own")
    # Whatever the section held beyond the table would be dropped with the entries.
    if owner[0][1] != table_size:
        fail(path + ": the exception table's section is %d bytes, the table %d"
             % (owner[0][1], table_size))
    at, vsize, va, raw_size, raw = owner[0]

    kept = []
    for i in range(table_size // 12):
        entry = data[raw + 12 * i:raw + 12 * i + 12]
        unwind = offset(struct.unpack_from("<I", entry, 8)[0])
        version_flags, _, codes, _ = data[unwind:unwind + 4]
        if codes or version_flags >> 3 or version_flags & 7 not in (1, 2):
            kept.append(bytes(entry))
    new_size = 12 * len(kept)
    if new_size == table_size:
        return

    new_raw_size = align(new_size, file_alignment)
    shift = raw_size - new_raw_size
    body = b"".join(kept) + bytes(new_raw_size - new_size)
    data[raw:raw + raw_size] = body  # everything behind moves down by shift
    struct.pack_into("<II", data, directories + 8 * EXCEPTION_DIRECTORY, table_rva, new_size)
    struct.pack_into("<II", data, at + 8, new_size, va)
    struct.pack_into("<I", data, at + 16, new_raw_size)
    for other, _, _, other_raw_size, other_raw in headers:
        if other_raw > raw and other_raw_size:
            struct.pack_into("<I", data, other + 20, other_raw - shift)
    if symbols > raw:
        struct.pack_into("<I", data, coff + 8, symbols - shift)
    initialized = struct.unpack_from("<I", data, opt + 8)[0]
    struct.pack_into("<I", data, opt + 8, initialized - shift)
    if struct.unpack_from("<I", data, opt + 64)[0]:
        struct.pack_into("<I", data, opt + 64, checksum(data, opt + 64))
    open(path, "wb").write(data)
    print("%s: %d of %d exception-table entries kept (leaf functions need none), %d bytes less"
          % (path, len(kept), table_size // 12, shift))


def checksum(data, field):
    """The PE image checksum, computed with its own field taken as zero."""
    total = 0
    padded = bytes(data) + b"\0" * (len(data) % 2)
    for i in range(0, len(padded), 2):
        if field <= i < field + 4:
            continue
        total += padded[i] | padded[i + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
