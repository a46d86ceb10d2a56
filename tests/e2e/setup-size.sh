#!/usr/bin/env bash
# Setup.exe ships on every product's medium: stripped it stays at or below 503 KiB (its size plus
# 8 KiB, so that a regression shows), and it needs no DLL beside it (only the system's own).
set -eu
cd "$(dirname "$0")/../.."
exe=${BUILD:-build}/win64/src/wizard/Setup.exe
tmp=$(mktemp); trap 'rm -f "$tmp"' EXIT
x86_64-w64-mingw32-strip -o "$tmp" "$exe"
size=$(stat -c %s "$tmp")
echo "Setup.exe stripped: $size bytes (limit 515072)"
[ "$size" -le 515072 ]
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(echo $dlls)"
for d in $dlls; do
  case $d in
    advapi32.dll|comctl32.dll|gdi32.dll|kernel32.dll|msvcrt.dll|ole32.dll|shell32.dll|user32.dll) ;;
    *) echo "unexpected DLL: $d"; exit 1 ;;
  esac
done
