#!/usr/bin/env bash
# Times setup-pack --bundle against zip -r -9 on the same product folder: 2,000 files in 20
# folders, about 200 MB, half of them packed already ("_", zlib streams that deflate cannot
# shrink), half text-like; the script lists every file, so the check before bundling reads them
# all as the wizard would. Rounds alternate between the two; prints the medians, the sizes and
# the ratios (goal: faster than zip -9, and the archive no larger than 1.02 times zip's). Not
# part of the test run.
# Usage: bench/bundle-vs-zip.sh [BUILD] [FILES] [ROUNDS]   (FILES 200 makes a 20 MB product)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build} files=${2:-2000} rounds=${3:-3}
pack=$build/host/tools/setup-pack/setup-pack
[ -x "$pack" ] || { echo "missing $pack"; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

# The stub as shipped: the built Setup.exe, stripped.
x86_64-w64-mingw32-strip -o "$t/Setup.exe" "$build/win64/src/wizard/Setup.exe"

mkdir -p "$t/product"
python3 bench/make-product.py "$t/product" "$files"
"$build/host/tools/setup-check/setup-check" "$t/product/Setup.ini" >/dev/null || {
  echo "the benchmark's script does not check clean"; exit 1; }

seconds() {  # runs the command, prints its wall time
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
bundle_times=() zip_times=()
for ((r = 0; r < rounds; r++)); do
  rm -f "$t/b.exe" "$t/z.zip"
  bundle_times+=("$(seconds "$pack" --bundle -q --stub "$t/Setup.exe" "$t/product" -o "$t/b.exe")")
  zip_times+=("$(seconds sh -c "cd '$t/product' && zip -r -9 -q '$t/z.zip' .")")
done
[ -f "$t/b.exe" ] && [ -f "$t/z.zip" ] || { echo "a run failed"; exit 1; }
python3 - "$(du -sb "$t/product" | cut -f1)" "$(stat -c %s "$t/Setup.exe")" "$(stat -c %s "$t/b.exe")" \
  "$(stat -c %s "$t/z.zip")" "${bundle_times[*]}" "${zip_times[*]}" "$files" <<'PY'
import statistics, sys
product, stub, bundle, zipped = map(int, sys.argv[1:5])
b = statistics.median(map(float, sys.argv[5].split()))
z = statistics.median(map(float, sys.argv[6].split()))
print("product: %s files, %d bytes; medians of %d rounds" % (sys.argv[7], product, len(sys.argv[5].split())))
print("%-24s %7.2f s  %11d bytes (archive %d behind the %d-byte stub)" % ("setup-pack --bundle", b, bundle, bundle - stub, stub))
print("%-24s %7.2f s  %11d bytes" % ("zip -r -9", z, zipped))
print("speed: zip -9 takes %.2f times as long as setup-pack --bundle" % (z / b))
print("size: archive / zip = %.3f (whole bundle / zip = %.3f)" % ((bundle - stub) / zipped, bundle / zipped))
PY
