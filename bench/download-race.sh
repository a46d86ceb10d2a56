#!/usr/bin/env bash
# What a user waits for: the download and the silent install. The same product shipped three
# ways: our bundle (setup-pack --bundle --codec zstd), NSIS with SetCompressor zlib and NSIS with
# SetCompressor /SOLID lzma (Target amd64-unicode). Prints the sizes, the medians of silent
# installs and uninstalls in alternating rounds under Wine (one Wine server for all), the peak
# memory of our install, the download at 50 Mbit/s plus the install, and the goals. Fails only
# when an installer fails or two of them install other bytes, never on a goal.
# PRODUCT: a folder whose files (its top level) make the product; the full run takes Wine's own
# DLLs (/usr/lib/x86_64-linux-gnu/wine/x86_64-windows, the 133 largest below 5 MB: 347 MB).
# Without it a small product-like mix: an exe and DLLs (Wine's), pictures that are compressed
# already, texts, and icons copied into several folders.
# Usage: bench/download-race.sh [BUILD] [ROUNDS] [PRODUCT] [FILES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD:-build}} rounds=${2:-5} source=${3:-} count=${4:-133}
. scripts/wine-env.sh
. scripts/wizard-keys.sh
pack=$build/host/tools/setup-pack/setup-pack
needs "$build/win64/src/wizard/Setup.exe" "$build/win64/src/uninstall/QUIBUninstall.exe" "$pack"
command -v makensis >/dev/null || { echo "missing makensis (Debian package nsis)"; exit 1; }
wine_prefix_ready
t=$(mktemp -d)
trap 'rm -rf "$t"; wineserver -k 2>/dev/null || true' EXIT

# The product's files in folders, a Setup.ini that installs every one, and NSIS scripts.
python3 - "$t/product" "$t" "$source" "$count" <<'PY'
import os, random, shutil, sys
product, work, source, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
wine_dlls = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
files = {}  # "Folder/name": source path or bytes
if source:
    names = sorted((f for f in os.listdir(source) if os.path.isfile(os.path.join(source, f))
                    and os.path.getsize(os.path.join(source, f)) < 5 << 20),
                   key=lambda f: -os.path.getsize(os.path.join(source, f)))[:count]
    for n in sorted(names):
        files["Programm/" + n] = os.path.join(source, n)
else:
    random.seed(7)
    dlls = sorted(f for f in os.listdir(wine_dlls) if f.endswith(".dll"))[:12]
    for n in dlls:
        files["Programm/" + n] = os.path.join(wine_dlls, n)
    files["Programm/Kasse.exe"] = os.path.join(wine_dlls, "notepad.exe")
    for i in range(30):
        files["Bilder/Bild%02d.jpg" % i] = random.randbytes(random.randint(20000, 80000))
    words = "Kasse Buchung Betrag Datum Konto Summe Mehrwertsteuer Beleg Rechnung Hilfe".split()
    for i in range(150):
        files["Hilfe/Seite%03d.txt" % i] = " ".join(random.choice(words) for _ in range(800)).encode()
    icon = random.randbytes(3000)
    for folder in ("Programm", "Hilfe", "Bilder", "Vorlagen"):
        for i in range(5):
            files["%s/Symbol%d.ico" % (folder, i)] = icon
lines = ["[ProgInfos]", "Firma=Muster GmbH", "Name=Bench", "Version=1.0",
         "ZielVerz=@@PRGDIR@@Muster\\Bench", "Uninstaller=QUIBUninstall.exe", "", "[Dateien]"]
for name, data in sorted(files.items()):
    folder, base = name.split("/")
    os.makedirs(os.path.join(product, folder), exist_ok=True)
    target = os.path.join(product, folder, base)
    if isinstance(data, bytes):
        open(target, "wb").write(data)
    else:
        shutil.copyfile(data, target)
    lines.append("%s\\%s=@@INSTDIR@@%s" % (folder, base, folder))
open(os.path.join(product, "Setup.ini"), "wb").write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
open(os.path.join(work, "count"), "w").write(str(len(files)))
key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Bench"
for label, compressor in (("zlib", "zlib"), ("lzma", "/SOLID lzma")):
    out = ['Unicode true', 'Target amd64-unicode', 'SetCompressor %s' % compressor, 'Name "Bench"',
           'OutFile "%s/nsis-%s.exe"' % (work, label), 'InstallDir "C:\\Bench-%s"' % label,
           'RequestExecutionLevel admin', 'Section']
    removal = []
    for folder in sorted({n.split("/")[0] for n in files}):
        out += ['  SetOutPath "$INSTDIR\\%s"' % folder,
                '  File "%s/%s/*"' % (product, folder)]
        removal += ['  Delete "$INSTDIR\\%s\\*"' % folder, '  RMDir "$INSTDIR\\%s"' % folder]
    # The same work besides the files as ours: its uninstaller, a shortcut and a registry value.
    out += ['  WriteUninstaller "$INSTDIR\\uninst.exe"',
            '  CreateShortCut "$INSTDIR\\Uninstall Bench.lnk" "$INSTDIR\\uninst.exe"',
            '  WriteRegStr HKLM "%s-%s" "UninstallString" "$INSTDIR\\uninst.exe"' % (key, label),
            'SectionEnd', 'Section Uninstall'] + removal
    out += ['  Delete "$INSTDIR\\Uninstall Bench.lnk"', '  DeleteRegKey HKLM "%s-%s"' % (key, label),
            '  Delete "$INSTDIR\\uninst.exe"', '  RMDir "$INSTDIR"', 'SectionEnd']
    open(os.path.join(work, "nsis-%s.nsi" % label), "w").write("\n".join(out) + "\n")
PY
files=$(cat "$t/count")
x86_64-w64-mingw32-strip -o "$t/product/Setup.exe" "$build/win64/src/wizard/Setup.exe"
x86_64-w64-mingw32-strip -o "$t/product/QUIBUninstall.exe" "$build/win64/src/uninstall/QUIBUninstall.exe"
start=$(date +%s.%N)
"$pack" --bundle -q --codec zstd "$t/product" -o "$t/ours.exe"
packed=$(python3 -c "print(round($(date +%s.%N) - $start, 1))")
rm "$t/product/Setup.exe"
for c in zlib lzma; do
  makensis -V1 "$t/nsis-$c.nsi" >"$t/makensis-$c.log" 2>&1 || { cat "$t/makensis-$c.log"; exit 1; }
done

# Runs a Windows program; prints its wall time, fails when it ends with another code than 0 or
# leaves another count of product files than $2 in $1 (the uninstaller and its log not counted).
timed() {
  local folder=$1 want=$2 start end rc=0 n; shift 2
  start=$(date +%s.%N)
  wine "$@" </dev/null >/dev/null 2>&1 || rc=$?
  end=$(date +%s.%N)
  [ $rc -eq 0 ] || { echo "$* ended with $rc" >&2; return 1; }
  n=0
  [ -d "$folder" ] && n=$(find "$folder" -mindepth 2 -type f | wc -l)
  [ "$n" -eq "$want" ] || { echo "$*: $n product files, not $want" >&2; return 1; }
  python3 -c "print($end - $start)"
}
ours=$WINEPREFIX/drive_c/Bench
install_ours() { timed "$ours" "$files" "$t/ours.exe" /SILENT '/DIR=C:\Bench'; }
uninstall_ours() { timed "$ours" 0 'C:\windows\QUIBUninstall.exe' /SILENT 'C:\Bench\QUIBUninstall.ini'; }
install_zlib() { timed "$WINEPREFIX/drive_c/Bench-zlib" "$files" "$t/nsis-zlib.exe" /S; }
install_lzma() { timed "$WINEPREFIX/drive_c/Bench-lzma" "$files" "$t/nsis-lzma.exe" /S; }
# _? runs the uninstaller in place and waits for it, instead of a copy in the temp folder.
uninstall_zlib() { timed "$WINEPREFIX/drive_c/Bench-zlib" 0 'C:\Bench-zlib\uninst.exe' /S '_?=C:\Bench-zlib'; }
uninstall_lzma() { timed "$WINEPREFIX/drive_c/Bench-lzma" 0 'C:\Bench-lzma\uninst.exe' /S '_?=C:\Bench-lzma'; }
gone() { rm -rf "$ours" "$WINEPREFIX"/drive_c/Bench-*; wine reg delete 'HKLM\Software\quib' /f >/dev/null 2>&1 || true; }

wine_new_session  # then one server for every round: no start-up in the figures
wineserver -p
gone
# A warm-up round that also checks the three installs hold the same bytes, and our install's
# peak memory (the largest resident set of the Wine processes it waited for, Wine's own included).
/usr/bin/time -o "$t/peak" -f %M wine "$t/ours.exe" /SILENT '/DIR=C:\Bench' </dev/null >/dev/null 2>&1 ||
  { echo "our bundle's install failed"; exit 1; }
peak=$(tail -1 "$t/peak")
install_zlib >/dev/null; install_lzma >/dev/null
for c in zlib lzma; do
  diff -r -x QUIBUninstall.ini -x QUIBUninstall.exe -x uninst.exe -x "*.lnk" "$ours" "$WINEPREFIX/drive_c/Bench-$c" ||
    { echo "ours and NSIS $c installed different files"; exit 1; }
done
uninstall_ours >/dev/null; uninstall_zlib >/dev/null; uninstall_lzma >/dev/null
declare -A times
kinds=(ours zlib lzma)
for ((r = 0; r < rounds; r++)); do
  gone
  for ((k = 0; k < 3; k++)); do
    c=${kinds[(r + k) % 3]}
    times[i$c]+=" $(install_$c)"
  done
  for ((k = 0; k < 3; k++)); do
    c=${kinds[(r + k) % 3]}
    times[u$c]+=" $(uninstall_$c)"
  done
done
gone
python3 - "$files" "$(du -sb "$t/product" | cut -f1)" "$packed" "$peak" \
  "$(stat -c %s "$t/ours.exe")" "$(stat -c %s "$t/nsis-zlib.exe")" "$(stat -c %s "$t/nsis-lzma.exe")" \
  "${times[iours]}" "${times[izlib]}" "${times[ilzma]}" "${times[uours]}" "${times[uzlib]}" "${times[ulzma]}" <<'PY'
import statistics, sys
files, size, packed, peak = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
sizes = list(map(int, sys.argv[5:8]))
inst = [statistics.median(map(float, a.split())) for a in sys.argv[8:11]]
uninst = [statistics.median(map(float, a.split())) for a in sys.argv[11:14]]
wait = [s * 8 / 50e6 + i for s, i in zip(sizes, inst)]
print("product: %d files, %.1f MB; medians of %d alternating rounds under Wine; our bundle made in %s s"
      % (files, size / 1e6, len(sys.argv[8].split()), packed))
print("%-30s %10s %10s %10s" % ("", "ours", "NSIS zlib", "NSIS lzma"))
print("%-30s %9.1fM %9.1fM %9.1fM" % ("download", *(s / 1e6 for s in sizes)))
print("%-30s %9.2fs %9.2fs %9.2fs" % ("silent install", *inst))
print("%-30s %9.2fs %9.2fs %9.2fs" % ("silent uninstall", *uninst))
print("%-30s %9.2fs %9.2fs %9.2fs" % ("download at 50 Mbit/s + install", *wait))
print("peak memory of our install: %.0f MB (resident, Wine's own included)" % (peak / 1024))
best = min(wait[1:])
print("goals: size <= NSIS solid lzma's: %.2f; install <= 0.6 x NSIS zlib's: %.2f;"
      " download + install <= 0.7 x the best peer's: %.2f; memory < 160 MB: %.0f MB"
      % (sizes[0] / sizes[2], inst[0] / inst[1], wait[0] / best, peak / 1024))
PY
