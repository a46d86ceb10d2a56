#!/usr/bin/env bash
# The shipped programs call the system's text functions in their wide (W) form only: no ANSI (A)
# function of the file system, registry, shell, shell link, window or process APIs is imported,
# neither directly nor through the delay-import thunks (cmake/DelayImports.cmake), whose names
# stay in the stripped program as its hint/name entries.
set -eu
export LC_ALL=C
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
# Every function the toolchain's import libraries offer in both forms: its A name.
for lib in kernel32 advapi32 user32 gdi32 shell32 ole32 comctl32 version; do
  x86_64-w64-mingw32-nm -g "$(x86_64-w64-mingw32-gcc -print-file-name=lib$lib.a)" 2>/dev/null |
    sed -n 's/.* I __imp_\(.*\)$/\1/p'
done | sort -u >"$tmp/all"
grep 'A$' "$tmp/all" | sed 's/A$//' | sort -u >"$tmp/a"
grep 'W$' "$tmp/all" | sed 's/W$//' | sort -u >"$tmp/w"
comm -12 "$tmp/a" "$tmp/w" | sed 's/$/A/' | sort >"$tmp/paired"
[ "$(wc -l <"$tmp/paired")" -gt 500 ] || { echo "FAIL: the import libraries name too few A/W pairs"; exit 1; }
status=0
for exe in wizard/Setup.exe uninstall/QUIBUninstall.exe; do
  x86_64-w64-mingw32-strip -o "$tmp/x.exe" "${BUILD:-build}/win64/src/$exe"
  # The C runtime's start-up code asks GetStartupInfoA for the window state; no text of ours.
  strings -n 4 "$tmp/x.exe" | sort -u | comm -12 - "$tmp/paired" | grep -vx 'GetStartupInfoA' >"$tmp/found" || true
  # The wide form of a sample is there: the listing sees the delayed imports.
  for w in CreateFileW SetWindowTextW DrawTextW; do
    strings -n 4 "$tmp/x.exe" | grep -qx "$w" || { echo "FAIL: ${exe##*/} does not name $w: the listing is blind"; status=1; }
  done
  if [ -s "$tmp/found" ]; then
    echo "FAIL: ${exe##*/} imports ANSI functions: $(tr '\n' ' ' <"$tmp/found")"
    status=1
  else
    echo "ok: ${exe##*/} imports no ANSI text function"
  fi
done
exit $status
