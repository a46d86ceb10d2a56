#!/usr/bin/env bash
# Peak memory and time of setup-check on three large scripts of about MB megabytes each (default
# 15, under the wizard's 16 MiB limit): [Dateien] lines naming files that are missing, lines of
# junk behind a blank line (a finding each), and one long line; a small script first gives the
# fixed base. Aim: peak under about 5 times the script plus the base, time in proportion to the
# size. Not part of the test run.  Usage: bench/setup-check-large.sh [BUILD] [MB]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build}/host/tools/setup-check/setup-check
mb=${2:-15}
[ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
python3 - "$t" "$mb" <<'PY'
import os, random, sys
folder, size = sys.argv[1], int(sys.argv[2]) * 1000 * 1000
head = b"[ProgInfos]\r\nName=Gross\r\nZielVerz=@@PRGDIR@@Gross\r\n\r\n"
def write(name, body):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(head)
        f.write(body[: size - len(head)])
random.seed(3)
lines, total = [b"[Dateien]\r\n"], 0
while total < size:
    n = len(lines)
    lines.append(b"Ordner%03d\\Datei%07d.dat=@@INSTDIR@@Ordner%03d\r\n" % (n % 100, n, n % 100))
    total += len(lines[-1])
write("files.ini", b"".join(lines))
words = [b"Kasse", b"Buchung", b"=", b" ", b"[x", b";", b"@@", b"\xe4", b"#", b"@1", b"0,00"]
junk = [b"[Dateien]\r\nProg.exe=\r\n\r\n"]
total = 0
while total < size:
    line = b"".join(random.choice(words) for _ in range(random.randint(1, 12))) + b"\r\n"
    junk.append(line)
    total += len(line)
write("junk.ini", b"".join(junk))
write("long.ini", b"[Dateien]\r\nProg.exe=" + b"x" * size + b"\r\n")
write("small.ini", b"[Dateien]\r\nProg.exe=\r\n")
PY
echo 'program' >"$t/Prog.exe"
printf '%-6s %-5s %10s %10s %12s %8s %5s\n' script form bytes "peak KB" "x (over base)" time exit
base=0
for name in small files junk long; do
  script=$t/$name.ini
  bytes=$(stat -c %s "$script")
  for format in text json; do
    set +e
    /usr/bin/time -v "$tool" --format=$format "$script" >/dev/null 2>"$t/time"
    rc=$?
    set -e
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$t/time")
    secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$t/time")
    if [ "$name" = small ]; then
      base=$peak ratio=base
    else
      ratio=$(python3 -c "print(round(($peak - $base) * 1024 / $bytes, 1))")
    fi
    printf '%-6s %-5s %10s %10s %12s %8s %5s\n' "$name" "$format" "$bytes" "$peak" "$ratio" "$secs" "$rc"
  done
done
