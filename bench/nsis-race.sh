#!/usr/bin/env bash
# Races Setup.exe against NSIS under Wine on the same generated product (bench/make-product.py):
# our silent install from the folder medium (/SILENT) against an NSIS installer of the same
# files (makensis: Target amd64-unicode, SetCompressor zlib, /S), then each one's silent
# uninstall; rounds alternate, one Wine server for all; prints medians and ratios. The first
# round is a warm-up that also checks both installs hold the same bytes. Fails only when an
# installer or uninstaller fails, never on a ratio (goal: install at most 0.9 of NSIS's time).
# With ROUND_TRIPS=1 it then counts the Wine server's requests of one more install of each
# (from a server trace after the session's start: every process of the run, and the busiest
# thread, the installer's, apart).
# Usage: bench/nsis-race.sh [BUILD] [FILES] [ROUNDS]   (BUILD also from the environment)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD:-build}} files=${2:-2000} rounds=${3:-9}
. scripts/wine-env.sh
. scripts/wizard-keys.sh
needs "$build/win64/src/wizard/Setup.exe" "$build/win64/src/uninstall/QUIBUninstall.exe"
command -v makensis >/dev/null || { echo "missing makensis (Debian package nsis)"; exit 1; }
wine_prefix_ready
t=$(mktemp -d)
trap 'rm -rf "$t"; wineserver -k 2>/dev/null || true' EXIT

# Our medium: the product, Setup.exe and the uninstaller, stripped as shipped.
python3 bench/make-product.py "$t/product" "$files"
x86_64-w64-mingw32-strip -o "$t/product/Setup.exe" "$build/win64/src/wizard/Setup.exe"
x86_64-w64-mingw32-strip -o "$t/product/QUIBUninstall.exe" "$build/win64/src/uninstall/QUIBUninstall.exe"
sed -i 's/^\[ProgInfos\]\r$/&\nUninstaller=QUIBUninstall.exe\r/' "$t/product/Setup.ini"

# NSIS gets the same bytes: the packed files inflated, every file listed for its uninstaller.
python3 - "$t/product" "$t/plain" "$t/bench.nsi" "$t/bench-nsis.exe" <<'PY'
import os, sys, zlib
product, plain, nsi, out = sys.argv[1:5]
folders = sorted(d for d in os.listdir(product) if os.path.isdir(os.path.join(product, d)))
lines = ['Unicode true', 'Target amd64-unicode', 'SetCompressor zlib', 'Name "Bench"',
         'OutFile "%s"' % out, 'InstallDir "C:\\BenchNSIS"', 'RequestExecutionLevel admin',
         'Section']
removal = []
for d in folders:
    os.makedirs(os.path.join(plain, d))
    for name in sorted(os.listdir(os.path.join(product, d))):
        data = open(os.path.join(product, d, name), "rb").read()
        if name.endswith("_"):
            name, data = name[:-1], zlib.decompress(data)
        open(os.path.join(plain, d, name), "wb").write(data)
        removal.append('  Delete "$INSTDIR\\%s\\%s"' % (d, name))
    lines += ['  SetOutPath "$INSTDIR\\%s"' % d, '  File "%s/%s/*"' % (plain, d)]
    removal.append('  RMDir "$INSTDIR\\%s"' % d)
# The same work besides the files as ours: its uninstaller, a shortcut to it and a registry value
# for it (ours: the uninstaller's copy and log, the group's uninstall link, the log's record).
key = 'Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\BenchNSIS'
lines += ['  WriteUninstaller "$INSTDIR\\uninst.exe"',
          '  CreateShortCut "$INSTDIR\\Uninstall Bench.lnk" "$INSTDIR\\uninst.exe"',
          '  WriteRegStr HKLM "%s" "UninstallString" "$INSTDIR\\uninst.exe"' % key,
          'SectionEnd', 'Section Uninstall'] + removal
lines += ['  Delete "$INSTDIR\\Uninstall Bench.lnk"', '  DeleteRegKey HKLM "%s"' % key,
          '  Delete "$INSTDIR\\uninst.exe"', '  RMDir "$INSTDIR"', 'SectionEnd']
open(nsi, "w").write("\n".join(lines) + "\n")
PY
makensis -V1 "$t/bench.nsi" >"$t/makensis.log" 2>&1 || { cat "$t/makensis.log"; exit 1; }

ours=$WINEPREFIX/drive_c/Bench nsis=$WINEPREFIX/drive_c/BenchNSIS
gone() {
  rm -rf "$ours" "$nsis"
  wine reg delete 'HKLM\Software\quib' /f >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BenchNSIS' /f >/dev/null 2>&1 || true
}
# Runs a Windows program; prints its wall time, fails when it ends with another code than 0
# or leaves another count of product files than $2 in $1.
timed() {
  local folder=$1 want=$2 start end rc=0 n; shift 2
  start=$(date +%s.%N)
  wine "$@" </dev/null >/dev/null 2>&1 || rc=$?
  end=$(date +%s.%N)
  [ $rc -eq 0 ] || { echo "$* ended with $rc" >&2; return 1; }
  n=0
  [ -d "$folder" ] && n=$(find "$folder" -type f -name 'Datei*' | wc -l)
  [ "$n" -eq "$want" ] || { echo "$*: $n product files, not $want" >&2; return 1; }
  python3 -c "print($end - $start)"
}
ours_install() { timed "$ours" "$files" "$t/product/Setup.exe" /SILENT '/DIR=C:\Bench'; }
ours_uninstall() { timed "$ours" 0 'C:\windows\QUIBUninstall.exe' /SILENT 'C:\Bench\QUIBUninstall.ini'; }
nsis_install() { timed "$nsis" "$files" "$t/bench-nsis.exe" /S; }
# _? runs the uninstaller in place and waits for it, instead of a copy in the temp folder.
nsis_uninstall() { timed "$nsis" 0 "$nsis/uninst.exe" /S '_?=C:\BenchNSIS'; }

wine_new_session  # then one server for every round: no start-up in the figures
wineserver -p
gone
ours_install >/dev/null
nsis_install >/dev/null
diff -r -x QUIBUninstall.ini -x QUIBUninstall.exe -x uninst.exe -x "*.lnk" "$ours" "$nsis" ||
  { echo "the two installers installed different files"; exit 1; }
ours_uninstall >/dev/null
nsis_uninstall >/dev/null
oi=() ni=() ou=() nu=()
for ((r = 0; r < rounds; r++)); do
  gone
  if ((r % 2)); then
    ni+=("$(nsis_install)"); oi+=("$(ours_install)")
    nu+=("$(nsis_uninstall)"); ou+=("$(ours_uninstall)")
  else
    oi+=("$(ours_install)"); ni+=("$(nsis_install)")
    ou+=("$(ours_uninstall)"); nu+=("$(nsis_uninstall)")
  fi
done
gone
if [ "${ROUND_TRIPS:-0}" = 1 ]; then
  # A server of its own in the foreground, tracing every request to a file.
  traced() {  # label, command...
    local label=$1; shift
    wineserver -k 2>/dev/null || true; wineserver -w
    wineserver -f -d1 2>"$t/trace" >/dev/null &
    local server=$! from
    # The session's own start (services, the desktop) before the count begins.
    wine reg query 'HKLM\Software' /ve </dev/null >/dev/null 2>&1 || true
    from=$(wc -l <"$t/trace")
    wine "$@" </dev/null >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    wait "$server" || true
    # Requests only: a reply's line reads "name() = status".
    tail -n +$((from + 1)) "$t/trace" | grep -E '^[0-9a-f]{4}: [a-z_]+\(' | grep -vE '^[0-9a-f]{4}: [a-z_]+\(\) = ' |
      cut -d: -f1 | sort | uniq -c | sort -rn |
      awk -v l="$label" '{ all += $1; if (!top) top = $1 } END { printf "%-18s %7d requests, %d of them the busiest thread\n", l, all, top }'
    # Which requests the busiest thread made most.
    local busiest
    busiest=$(tail -n +$((from + 1)) "$t/trace" | grep -E '^[0-9a-f]{4}: [a-z_]+\(' | grep -vE '^[0-9a-f]{4}: [a-z_]+\(\) = ' |
      cut -d: -f1 | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')
    tail -n +$((from + 1)) "$t/trace" | grep -E "^$busiest: [a-z_]+\(" | grep -vE '^[0-9a-f]{4}: [a-z_]+\(\) = ' |
      sed -E 's/^[0-9a-f]{4}: ([a-z_]+)\(.*/\1/' | sort | uniq -c | sort -rn | head -8 |
      awk '{ printf "%18s %7d %s\n", "", $1, $2 }'
    gone
  }
  round_trips=$(traced "ours" "$t/product/Setup.exe" /SILENT '/DIR=C:\Bench'
                traced "NSIS" "$t/bench-nsis.exe" /S)
fi
python3 - "$files" "$(du -sb "$t/plain" | cut -f1)" "${oi[*]}" "${ni[*]}" "${ou[*]}" "${nu[*]}" <<'PY'
import statistics, sys
files, size = int(sys.argv[1]), int(sys.argv[2])
oi, ni, ou, nu = (statistics.median(map(float, a.split())) for a in sys.argv[3:7])
print("product: %d files, %d bytes installed; medians of %d alternating rounds under Wine"
      % (files, size, len(sys.argv[3].split())))
print("%-18s %7s %7s %7s" % ("", "ours", "NSIS", "ratio"))
print("%-18s %6.2fs %6.2fs %7.2f  (goal: at most 0.90)" % ("silent install", oi, ni, oi / ni))
print("%-18s %6.2fs %6.2fs %7.2f" % ("silent uninstall", ou, nu, ou / nu))
PY
[ -z "${round_trips:-}" ] || echo "Wine server requests of one silent install:"$'\n'"$round_trips"
