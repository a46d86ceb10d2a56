#!/usr/bin/env python3
# Writes the benchmarks' product into a folder: FILES files (default 2,000) of 100,000 bytes in
# 20 folders, about 200 MB; every second file packed already (a "_" zlib stream of data that
# does not shrink), the others text-like; and a Setup.ini that installs every one of them.
# Usage: make-product.py FOLDER [FILES]
import os, random, sys, zlib

root, count = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2000
random.seed(11)
words = [b"Kasse ", b"Buchung ", b"Betrag ", b"0,00 ", b"Datum ", b"\r\n", b"Konto ", b"Summe ",
         b"Mehrwertsteuer ", b"Beleg ", b"2024 ", b"Rechnung "]
lines = ["[ProgInfos]", "Firma=Muster GmbH", "Name=Bench", "Version=1.0",
         "ZielVerz=@@PRGDIR@@Muster\\Bench", "", "[Dateien]"]
for i in range(count):
    folder = "Ordner%02d" % (i % 20)
    os.makedirs(os.path.join(root, folder), exist_ok=True)
    if i % 2:
        name = "Datei%04d.bin_" % i
        data = zlib.compress(random.randbytes(100000), 9)
        lines.append("%s\\%s@1=@@INSTDIR@@%s" % (folder, name, folder))
    else:
        name = "Datei%04d.txt" % i
        data = b"".join(random.choice(words) for _ in range(14000))[:100000]
        lines.append("%s\\%s=@@INSTDIR@@%s" % (folder, name, folder))
    with open(os.path.join(root, folder, name), "wb") as f:
        f.write(data)
with open(os.path.join(root, "Setup.ini"), "wb") as f:
    f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
