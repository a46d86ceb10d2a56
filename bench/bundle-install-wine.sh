#!/usr/bin/env bash
# Under Wine, times silent installs of the same product from its folder medium and from its
# bundle (setup-pack --bundle, in a Downloads folder), alternating round by round in one run, and
# prints the medians and their ratio (goal: the bundle at most 1.1 times the folder). The
# product: bench/make-product.py, 2,000 files in 20 folders, about 200 MB, half packed already.
# Not part of the test run.  Usage: bench/bundle-install-wine.sh [BUILD] [FILES] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build} files=${2:-2000} rounds=${3:-7}
. scripts/wine-env.sh
. scripts/wizard-keys.sh
pack=$build/host/tools/setup-pack/setup-pack
needs "$pack"
wine_prefix_ready
t=$(mktemp -d)
trap 'rm -rf "$t"; wineserver -k 2>/dev/null || true' EXIT

mkdir -p "$t/product" "$t/Downloads"
python3 bench/make-product.py "$t/product" "$files"
x86_64-w64-mingw32-strip -o "$t/product/Setup.exe" "$build/win64/src/wizard/Setup.exe"
"$pack" --bundle -q "$t/product" -o "$t/Downloads/Bench-1.0-Setup.exe"

target=$WINEPREFIX/drive_c/Bench
gone() {  # no installation left: folder and the log's record
  rm -rf "$target"
  wine reg delete 'HKLM\Software\quib' /f >/dev/null 2>&1 || true
}
seconds() {  # a silent install of $1; prints its wall time, fails on another exit code than 0
  local start end rc=0
  gone
  start=$(date +%s.%N)
  wine "$1" /SILENT '/DIR=C:\Bench' </dev/null >/dev/null 2>&1 || rc=$?
  end=$(date +%s.%N)
  [ $rc -eq 0 ] || { echo "install from $1 ended with $rc" >&2; return 1; }
  [ "$(find "$target" -type f -name 'Datei*' | wc -l)" -eq "$files" ] || { echo "files missing" >&2; return 1; }
  python3 -c "print($end - $start)"
}
wine_new_session
wineserver -p  # one server for every round: no start-up in the figures
seconds "$t/product/Setup.exe" >/dev/null  # warm the caches
folder=() bundle=()
for ((r = 0; r < rounds; r++)); do
  folder+=("$(seconds "$t/product/Setup.exe")")
  bundle+=("$(seconds "$t/Downloads/Bench-1.0-Setup.exe")")
done
gone
python3 - "${folder[*]}" "${bundle[*]}" "$files" "$(stat -c %s "$t/Downloads/Bench-1.0-Setup.exe")" <<'PY'
import statistics, sys
f = statistics.median(map(float, sys.argv[1].split()))
b = statistics.median(map(float, sys.argv[2].split()))
print("product: %s files; silent installs under Wine, medians of %d alternating rounds"
      % (sys.argv[3], len(sys.argv[1].split())))
print("%-28s %6.2f s" % ("from the folder medium", f))
print("%-28s %6.2f s  (bundle of %d bytes)" % ("from the bundle", b, int(sys.argv[4])))
print("bundle / folder = %.2f (goal: at most 1.10)" % (b / f))
PY
