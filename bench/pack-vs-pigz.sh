#!/usr/bin/env bash
# Times setup-pack against pigz -z -9 and pigz -z -11 on the same 200 MB of program-like files
# (text and binary, 2,000 files) and prints times, sizes and ratios. Not part of the test run:
# pigz -11 (zopfli) takes minutes.  Usage: bench/pack-vs-pigz.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
pack=${1:-build}/host/tools/setup-pack/setup-pack
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/src"
python3 - "$t/src" <<'PY'
import os, random, sys
random.seed(7)
words = [b"Kasse ", b"Buchung ", b"Betrag ", b"0,00 ", b"Datum ", b"\r\n", b"Konto ", b"Summe "]
for i in range(2000):
    if i % 4 == 0:   # binary, little to gain
        data = random.randbytes(100000)
    else:            # text and program data
        data = b"".join(random.choice(words) for _ in range(14000))[:100000]
    open(os.path.join(sys.argv[1], "Datei%04d.dat" % i), "wb").write(data)
PY
size() { du -sb "$1" | cut -f1; }
run() {  # $1 name, rest: command; prints seconds
  local start end
  start=$(date +%s.%N); "${@:2}" >/dev/null 2>&1; end=$(date +%s.%N)
  python3 -c "print(round($end - $start, 2))"
}
src=$(size "$t/src")
s1=$(run setup-pack "$pack" -q -o "$t/pack" "$t/src")
p1=$(size "$t/pack")
cp -r "$t/src" "$t/p9"; s2=$(run "pigz -9" pigz -z -9 "$t/p9"/*); p2=$(size "$t/p9")
cp -r "$t/src" "$t/p11"; s3=$(run "pigz -11" pigz -z -11 "$t/p11"/*); p3=$(size "$t/p11")
printf '%-22s %8s s  %12s bytes (from %s)\n' "setup-pack (level 9)" "$s1" "$p1" "$src" \
  "pigz -z -9" "$s2" "$p2" "$src" "pigz -z -11" "$s3" "$p3" "$src"
echo "speed ratio setup-pack : pigz -9 = $(python3 -c "print(round($s2 / $s1, 2))"), : pigz -11 = $(python3 -c "print(round($s3 / $s1, 2))")"
echo "size ratio setup-pack / pigz -9 = $(python3 -c "print(round($p1 / $p2, 3))"), / pigz -11 = $(python3 -c "print(round($p1 / $p3, 3))")"
