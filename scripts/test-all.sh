#!/usr/bin/env bash
# Runs every test level on the built trees and ends with one line "N passed, N failed".
set -u
cd "$(dirname "$0")/.."
. scripts/wine-env.sh
BUILD=${BUILD:-build}
passed=0 failed=0
failures=()

count_ctest() {  # $1 label, $2 ctest log
  local line p t
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$2" | tail -1)
  if [ -z "$line" ]; then failed=$((failed+1)); failures+=("$1: ctest did not run"); return; fi
  t=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  p=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + t - p)); failed=$((failed + p))
  [ "$p" -ne 0 ] && failures+=("$1: $p failed (see $2)")
  return 0
}

check() {  # $1 label, rest: command; one pass or one failure
  local label=$1; shift
  local log="$BUILD/logs/${label//[^A-Za-z0-9_.-]/_}.log"
  if "$@" >"$log" 2>&1; then passed=$((passed+1)); echo "ok   $label"
  else failed=$((failed+1)); failures+=("$label (see $log)"); echo "FAIL $label"
    # A long log's first failures would scroll out of its tail.
    grep -m5 -E '^(FAIL|not ok)' "$log" | sed 's/^/  first: /'
    # What the waits said before the first failure: what they waited for, what the program did.
    grep -m1 -B15 -E '^(FAIL|not ok)' "$log" | sed 's/^/  before: /'
    tail -20 "$log"; fi
}

mkdir -p "$BUILD/logs"

echo "== host tests"
ctest --test-dir "$BUILD/host" -j"$(nproc)" --output-on-failure >"$BUILD/logs/host-ctest.log" 2>&1
tail -3 "$BUILD/logs/host-ctest.log"
count_ctest "host tests" "$BUILD/logs/host-ctest.log"

echo "== Windows tests under Wine"
wine_prefix_ready
wineserver -p
# The window tests need a display: a private Xvfb, whatever DISPLAY the caller has.
. scripts/xvfb.sh
saved_display=${DISPLAY:-}
xvfb_start
ctest --test-dir "$BUILD/win64" --output-on-failure >"$BUILD/logs/win-ctest.log" 2>&1
tail -3 "$BUILD/logs/win-ctest.log"
count_ctest "Windows tests" "$BUILD/logs/win-ctest.log"
xvfb_stop
export DISPLAY=$saved_display
wine_new_session
wineserver -p

echo "== both backends and end to end"
for t in tests/e2e/*.sh; do
  [ -f "$t" ] && check "$(basename "$t" .sh)" bash "$t"
done

echo "== benchmarks"
for b in "$BUILD"/host/bench/*_bench; do
  [ -x "$b" ] && check "$(basename "$b")" "$b"
done
for b in "$BUILD"/win64/bench/*_bench.exe; do
  [ -f "$b" ] && check "$(basename "$b")" scripts/wine-run.sh "$b"
done
# A small race against NSIS, so that the benchmark keeps working: fails only when an installer does.
check "nsis-race (100 files)" bash bench/nsis-race.sh "$BUILD" 100 1
# The download and the install against NSIS zlib and solid lzma, on a small product-like mix.
check "download-race (small mix)" bash bench/download-race.sh "$BUILD" 1

echo "== fuzzing"
# New inputs go to build/fuzz/corpus-<target>; the seeds in fuzz/ stay as they are (the INI
# document's in fuzz/corpus, every other target's in fuzz/corpus-<target>).
for f in "$BUILD"/fuzz/fuzz/*_fuzz; do
  [ -x "$f" ] || continue
  name=$(basename "$f" _fuzz)
  seeds=fuzz/corpus-$name
  [ -d "$seeds" ] || seeds=fuzz/corpus
  mkdir -p "$BUILD/fuzz/corpus-$name"
  check "$(basename "$f") (${FUZZ_SECONDS:-60}s)" \
    "$f" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=4096 -max_len=200000 \
    -artifact_prefix="$BUILD/fuzz/" "$BUILD/fuzz/corpus-$name" "$seeds"
done

wineserver -k 2>/dev/null || true
echo
for f in "${failures[@]}"; do echo "failed: $f"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
