#!/usr/bin/env bash
# Setup.exe ships on every product's medium, and QUIBUninstall.exe with every product: stripped,
# each stays at or below its budget (Setup.exe 384 KiB, the uninstaller 200 KiB), and neither
# needs a DLL beside it. Each imports only kernel32, advapi32 and msvcrt, which are loaded before
# any of its code runs without bringing others along; the rest of the system's libraries it takes
# from the system folder when first called (cmake/DelayImports.cmake).
set -eu
cd "$(dirname "$0")/../.."
tmp=$(mktemp); trap 'rm -f "$tmp"' EXIT
status=0
for entry in "wizard/Setup.exe 393216" "uninstall/QUIBUninstall.exe 204800"; do
  exe=${BUILD:-build}/win64/src/${entry% *} limit=${entry#* }
  x86_64-w64-mingw32-strip -o "$tmp" "$exe"
  size=$(stat -c %s "$tmp")
  echo "${exe##*/} stripped: $size bytes (limit $limit)"
  [ "$size" -le "$limit" ] || { echo "FAIL: ${exe##*/} grew past its limit"; status=1; }
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  echo "imports: $(echo $dlls)"
  for d in $dlls; do
    case $d in
      advapi32.dll|kernel32.dll|msvcrt.dll) ;;
      *) echo "FAIL: unexpected DLL: $d"; status=1 ;;
    esac
  done
done
exit $status
