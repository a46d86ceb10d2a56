#!/usr/bin/env bash
# setup-check: one small script per trap, each checked for its finding, the finding's line and
# the exit code through the JSON report (which must parse); the demo product checks clean; the
# text report, --lang=en and --help; the Windows build reads the demo the same under Wine.
set -u
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
tool=$BUILD/host/tools/setup-check/setup-check
[ -x "$tool" ] || { echo "missing $tool"; exit 1; }
failed=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; failed=1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

# A small product: a plain file, a packed one, a damaged packed one and an uninstaller.
p=$t/product
mkdir -p "$p/Sub"
echo 'program' >"$p/Prog.exe"
printf 'packed program' | pigz -z -c >"$p/Packed.exe_"
echo 'not a zlib stream' >"$p/Bad.exe_"
head -c 300 "$p/Packed.exe_" | head -c 10 >"$p/Short.exe_"
echo 'help' >"$p/Sub/Hilfe.hlp"
echo 'uninstaller' >"$p/Uninst.exe"
echo 'a file of the uninstall log'"'"'s name' >"$p/Uninst.ini"

# Head and file list of a clean script; each case below changes one thing.
HEAD='[ProgInfos]\r\nName=Test\r\nZielVerz=@@PRGDIR@@Test\r\nUninstaller=Uninst.exe\r\n'
FILES='\r\n[Dateien]\r\nProg.exe=\r\nPacked.exe_@1=\r\n'

# run NAME CODE LINE EXIT CONTENT (printf format): the finding CODE must be reported at LINE
# (0: anywhere) and the exit code must be EXIT. CODE "-" wants no finding with an error.
run() {
  printf "$5" >"$p/Setup.ini"
  expect "$1" "$2" "$3" "$4"
}

# expect NAME CODE LINE EXIT: as run, for the Setup.ini already written.
expect() {
  local name=$1 code=$2 line=$3 want=$4
  "$tool" --format=json "$p/Setup.ini" >"$t/out.json" 2>"$t/err"; local rc=$?
  if ! python3 -m json.tool "$t/out.json" >/dev/null 2>&1; then bad "$name: JSON does not parse"; return; fi
  if [ "$rc" -ne "$want" ]; then bad "$name: exit code $rc, wanted $want"; cat "$t/out.json"; return; fi
  if ! python3 - "$t/out.json" "$code" "$line" "$rc" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
code, line, rc = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
assert report["exitCode"] == rc, "exitCode in the JSON differs"
found = report["findings"]
if code == "-":
    assert not [f for f in found if f["severity"] == "error"], found
else:
    hits = [f for f in found if f["code"] == code and (line == 0 or f["line"] == line)]
    assert hits, "no %s at line %d in %s" % (code, line, [(f["code"], f["line"]) for f in found])
EOF
  then bad "$name"; return; fi
  ok "$name"
}

run "clean script"                  -                    0 0 "$HEAD$FILES"
run "blank around ="                blank-around-key     2 1 '[ProgInfos]\r\nName = Test\r\nZielVerz=@@PRGDIR@@Test\r\n'"$FILES"
run "blank after = in a folder"     blank-in-value       3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz= @@PRGDIR@@Test\r\n'"$FILES"
run "line behind a blank line"      behind-blank-line    10 1 "$HEAD$FILES"'\r\nExtra.exe=\r\n'
run "second section of a name"      second-section       10 1 "$HEAD$FILES"'\r\n[PROGINFOS]\r\nVersion=2.0\r\n'
run "key the section does not know" unknown-key          5 1 "$HEAD"'Zielverzeichnis=C:\\Test\r\n'"$FILES"
run "unknown section"               unknown-section      10 1 "$HEAD$FILES"'\r\n[Programme]\r\nA=1\r\n'
run "text after ] of a header"      header-tail          6 1 "$HEAD"'\r\n[Dateien] \r\nProg.exe=\r\n'
run "flag neither 0 nor 1"          flag                 5 1 "$HEAD"'StretchLogo=yes\r\n'"$FILES"
run "scope neither Alle, Benutzer nor Wahl" choice      5 1 "$HEAD"'Installationsart=Jeder\r\n'"$FILES"
run "scope Wahl, any letter case"   -                    0 0 "$HEAD"'Installationsart=wahl\r\n'"$FILES"
run "web page without http(s)"     url                  5 1 "$HEAD"'Webseite=www.example.com\r\n'"$FILES"
run "web pages"                     -                    0 0 "$HEAD"'Webseite=https://example.com/kasse\r\nHilfeseite=HTTP://example.com/hilfe\r\n'"$FILES"
run "number that is no number"      number               11 1 "$HEAD$FILES"'\r\n[Disketten]\r\nAnzahl=zwei\r\n'
run "second placeholder"            second-placeholder   3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=@@PRGDIR@@Test\\@@WINDIR@@\r\n'"$FILES"
run "unknown placeholder"           unknown-placeholder  3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=@@PROGRAMFILES@@Test\r\n'"$FILES"
run "target folder empty"           target-empty         3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=@@PRGGRP@@\r\n'"$FILES"
run "target folder a drive root"    target-root          3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=D:\r\n'"$FILES"
run "target folder a shell folder"  target-shell-folder  3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=@@DESKTOP@@\r\n'"$FILES"
run "target folder relative"        target-relative      3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=Programme\\Test\r\n'"$FILES"
run "target folder above the users' folders" target-shell-folder 3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=C:\\Dokumente und Einstellungen\r\n'"$FILES"
run "target folder with .. parts"   target-bad-parts     3 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=C:\\Kasse\\..\\Anders\r\n'"$FILES"
run "module not in [Auswahl]"       module-not-listed    7 1 "$HEAD"'\r\n[Dateien]\r\nHilfe#Sub\\Hilfe.hlp=@@INSTDIR@@Hilfe\r\n'
run "module platform 3"             module-platform      8 1 "$HEAD"'Auswahl=1\r\n\r\n[Auswahl]\r\nHilfe=1;3\r\n'"$FILES"
run "modules without module page"   no-module-page       6 1 "$HEAD"'\r\n[Auswahl]\r\nHilfe=1\r\n\r\n[Dateien]\r\nHilfe#Sub\\Hilfe.hlp=@@INSTDIR@@Hilfe\r\n'
run "no module preselected"         no-preselected-module 7 1 "$HEAD"'Auswahl=1\r\n\r\n[Auswahl]\r\nHilfe=0\r\n\r\n[Dateien]\r\nHilfe#Sub\\Hilfe.hlp=@@INSTDIR@@Hilfe\r\n'
run "source file missing"           source-missing       9 1 "$HEAD$FILES"'Fehlt.dll=\r\n'
run "packed entry not zlib"         not-zlib             9 1 "$HEAD$FILES"'Bad.exe_@1=\r\n'
run "packed entry cut short"        not-zlib             9 1 "$HEAD$FILES"'Short.exe_@1=\r\n'
run "uninstaller missing"           uninstaller-missing  4 1 '[ProgInfos]\r\nName=Test\r\nZielVerz=@@PRGDIR@@Test\r\nUninstaller=Fehlt.exe\r\n'"$FILES"
run "new file outside the target"   outside-target       9 1 "$HEAD$FILES"'Sub\\Hilfe.hlp=@@COMMON@@Test\r\n'
run "file into the system folder"   kept-on-removal      9 0 "$HEAD$FILES"'Sub\\Hilfe.hlp=@@SYSDIR@@\r\n'
# What the uninstaller would refuse in the log: the wizard refuses the script before anything.
run "file at the uninstall log's place" uninstall-log-path 9 1 "$HEAD$FILES"'Uninst.ini=\r\n'
run "file into a device's folder"   uninstaller-refuses  9 1 "$HEAD$FILES"'Sub\\Hilfe.hlp=@@INSTDIR@@nul\r\n'
run "file into a folder ending in a dot" uninstaller-refuses 9 1 "$HEAD$FILES"'Sub\\Hilfe.hlp=@@INSTDIR@@Hilfe.\r\n'
run "shortcut outside the shell folders" uninstaller-refuses 11 1 "$HEAD$FILES"'\r\n[ShortCuts]\r\nC:\\Links\\Prog.exe=Prog\r\n'
run "program group a shell folder"  uninstaller-refuses  11 1 "$HEAD$FILES"'\r\n[ProgGruppe]\r\nName=@@PROGRAMS@@\r\n'
run "removal entry of two levels"   uninstaller-refuses  11 1 "$HEAD$FILES"'\r\n[Registry]\r\nSoftwareKey=Muster\\Test\r\n'
run "product name with a colon"     uninstaller-refuses  2 1 '[ProgInfos]\r\nName=Test: Pro\r\nZielVerz=@@PRGDIR@@Test\r\nUninstaller=Uninst.exe\r\n'"$FILES"
run "no product name"               no-product           1 1 '[ProgInfos]\r\nZielVerz=@@PRGDIR@@Test\r\nUninstaller=Uninst.exe\r\n'"$FILES"
TYPE='\r\n[Registry]\r\nDateityp=Test.Datei\r\nBeschreibung=Test\r\nProgramm=@@INSTDIR@@Prog.exe\r\nDateiErweiterung='
run "file type of Windows taken over" system-file-type   14 1 "$HEAD$FILES$TYPE"'.Lnk\r\n'
run "common file type taken over (a note)" common-file-type 14 0 "$HEAD$FILES$TYPE"'.txt\r\n'
run "own file type"                 -                    0 0 "$HEAD$FILES$TYPE"'.tst\r\n'
run "shortcut to no installed file" shortcut-program     11 1 "$HEAD$FILES"'\r\n[ShortCuts]\r\n@@DESKTOP@@Hilfe.hlp=Hilfe\r\n'
run "program group relative"        group-relative       11 1 "$HEAD$FILES"'\r\n[ProgGruppe]\r\nName=Programme\\Test\r\n'
run "indented list item"            indented-item        9 1 "$HEAD$FILES"'  Sub\\Hilfe.hlp=@@INSTDIR@@Hilfe\r\n'
run "list ended by a line of blanks" behind-list-end     10 1 "$HEAD$FILES"'   \r\nSub\\Hilfe.hlp=\r\n'
run "information page never shown"  info-never           7 1 "$HEAD"'\r\n[Infodatei]\r\nAnzeigen=1\r\nDateiname=Uninst.exe\r\n'"$FILES"
run "UTF-8 without byte-order mark" utf8-without-bom     2 1 '[ProgInfos]\r\nName=Gr\303\274\303\237e\r\nZielVerz=@@PRGDIR@@Test\r\n'"$FILES"
# A mark keeps every character; only what is no sequence of the marked form is read as U+FFFD.
run "UTF-8 with BOM, beyond code page 1252" -            0 0 '\357\273\277[ProgInfos]\r\nName=Pfeil \342\206\222\r\nZielVerz=C:\\\305\201\303\263d\305\272\r\n'"$FILES"
run "UTF-16 with BOM, beyond code page 1252" -           0 0 "$(printf '[ProgInfos]\r\nName=Test \xe2\x86\x92\r\nZielVerz=C:\\\xc5\x81\xc3\xb3d\xc5\xba\r\n'"$FILES" | iconv -f UTF-8 -t UTF-16 | od -An -v -to1 | tr ' ' '\\' | tr -d '\n')"
run "UTF-8 with BOM, a broken byte" broken-sequence      2 1 '\357\273\277[ProgInfos]\r\nName=Gr\374\303\237e\r\nZielVerz=@@PRGDIR@@Test\r\n'"$FILES"
run "UTF-8 with BOM, an encoded surrogate" broken-sequence 3 1 '\357\273\277[ProgInfos]\r\nName=Test\r\nZielVerz=C:\\\355\240\200\r\n'"$FILES"
run "UTF-16 with BOM, half a pair"  broken-sequence      2 1 '\377\376[\000P\000]\000\r\000\n\000N\000=\000\000\330\r\000\n\000'
run "UTF-8 with BOM, umlauts"       -                    0 0 '\357\273\277[ProgInfos]\r\nName=Gr\303\274\303\237e \342\202\254\r\nZielVerz=@@PRGDIR@@Test\r\n'"$FILES"
run "NUL byte"                      nul-byte             2 1 '[ProgInfos]\r\nName=Te\000st\r\nZielVerz=@@PRGDIR@@Test\r\n'"$FILES"
run "mixed line ends (a note)"      mixed-line-ends      0 0 '[ProgInfos]\nName=Test\r\nZielVerz=@@PRGDIR@@Test\r\n'"$FILES"

# [Starten] beyond 256 entries: the 257th is not read.
{ printf "$HEAD$FILES"'\r\n[Starten]\r\n'; for i in $(seq 1 257); do printf '@@INSTDIR@@Prog.exe,%d=0\r\n' "$i"; done; } >"$p/Setup.ini"
expect "[Starten] beyond 256 entries" start-limit        267 1

# A script that cannot be read: exit code 2.
"$tool" "$t/fehlt.ini" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] && ok "missing script: exit code 2" || bad "missing script: exit code $rc"
"$tool" --bogus "$p/Setup.ini" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] && ok "unknown option: exit code 2" || bad "unknown option: exit code $rc"

# What the wizard refuses to read: no regular file (opening a FIFO would block, a device never
# ends) and a script over its limit, each at once with the reason in both languages; a script
# just under the limit is read within a bound of memory.
limit=$(( $(sed -n 's/.*MaxScriptBytes = \([0-9u* ]*\);.*/\1/p' src/script/ScriptLimits.h | tr -d u) ))
mkfifo "$t/fifo"
head -c $((limit + 1)) /dev/zero | tr '\0' ';' >"$t/big.ini"
while IFS='|' read -r name path de en; do
  timeout 20 "$tool" "$path" >"$t/de.txt" 2>&1; rc=$?
  timeout 20 "$tool" --lang=en "$path" >"$t/en.txt" 2>&1; rcEn=$?
  if [ $rc -eq 2 ] && [ $rcEn -eq 2 ] && grep -qF "$de" "$t/de.txt" && grep -qF "$en" "$t/en.txt"; then
    ok "refused: $name (exit code 2, the reason in German and English)"
  else bad "refused: $name: exit codes $rc and $rcEn"; cat "$t/de.txt" "$t/en.txt"; fi
done <<EOF
a FIFO|$t/fifo|Das Script kann nicht gelesen werden: es ist eine FIFO|The script cannot be read: it is a FIFO
/dev/zero|/dev/zero|es ist ein Gerät, keine gewöhnliche Datei|it is a device, not a regular file
a folder|$p|Das Script kann nicht gelesen werden: es ist ein Ordner|The script cannot be read: it is a folder
a script of limit + 1 bytes|$t/big.ini|Das Script hat $((limit + 1)) Bytes; der Assistent liest höchstens $limit Bytes|The script has $((limit + 1)) bytes; the wizard reads at most $limit bytes
EOF
python3 - "$p/Gross.ini" "$limit" <<'PY'
import sys
path, limit = sys.argv[1], int(sys.argv[2])
lines = [b"[ProgInfos]\r\nName=Gross\r\nZielVerz=@@PRGDIR@@Gross\r\n\r\n[Dateien]\r\n"]
size, n = len(lines[0]), 0
while True:
    line = b"Ordner%02d\\Datei%07d.dat=@@INSTDIR@@Ordner%02d\r\n" % (n % 50, n, n % 50)
    if size + len(line) > limit - 1: break
    lines.append(line); size += len(line); n += 1
open(path, "wb").write(b"".join(lines) + b";" * (limit - 1 - size))
PY
size=$(stat -c %s "$p/Gross.ini")
timeout 120 /usr/bin/time -f %M -o "$t/kb" "$tool" --format=json "$p/Gross.ini" >/dev/null 2>&1; rc=$?
kb=$(tail -1 "$t/kb")
if [ $rc -le 1 ] && [ $((kb * 1024)) -lt $((6 * size + 64 * 1024 * 1024)) ]; then
  ok "a script of limit - 1 bytes is read (peak $((kb / 1024)) MB for $((size / 1048576)) MB)"
else bad "a script of limit - 1 bytes: exit code $rc, peak ${kb} KB for $size bytes"; fi
rm -f "$p/Gross.ini" "$t/big.ini"

# Text report in both languages, and --help.
printf "$HEAD$FILES"'\r\nExtra.exe=\r\n' >"$p/Setup.ini"
de=$("$tool" "$p/Setup.ini"); en=$("$tool" --lang=en "$p/Setup.ini")
grep -q '^Zeile 10: Fehler \[behind-blank-line\] Steht hinter der Leerzeile 9' <<<"$de" && ok "German text report names line and reason" || { bad "German text report"; echo "$de"; }
grep -q '^line 10: error \[behind-blank-line\] Stands behind the blank line 9' <<<"$en" && ok "English text report (--lang=en)" || { bad "English text report"; echo "$en"; }
grep -qF 'C:\Programme\Test\Prog.exe' <<<"$de" && ok "targets expanded as on a typical Windows" || bad "targets expanded"
"$tool" --help | grep -q -- '--format=text|json' && "$tool" --help --lang=en | grep -q 'exit code: 0' && ok "--help" || bad "--help"

# Any input reads without a crash, gives 0 or 1 and JSON that parses: the repository's scripts
# and logs, and scripts made of random pieces of script text and bytes.
mkdir -p "$t/rand"
cp "$p/Prog.exe" "$p/Uninst.exe" "$t/rand/"
python3 - "$t/rand" <<'PY'
import os, random, sys
random.seed(10)
pieces = [b"[ProgInfos]", b"[Dateien]", b"[Auswahl]", b"[ShortCuts]", b"[Starten]", b"[Diskette1]",
          b"Name=", b"ZielVerz=@@PRGDIR@@", b"@@", b"@@INSTDIR@@", b"#", b"@1", b"=", b" ", b";",
          b"\r\n", b"\n", b"\r", b"\x00", b"\xef\xbb\xbf", b"\xff\xfe", b"\xc3\xbc", b"\xe4",
          b"Prog.exe", b"Hilfe#", b",1", b"$1F", b"1;2", b"Auswahl=1", b"Uninstaller=Uninst.exe"]
for n in range(40):
    data = b"".join(random.choice(pieces) for _ in range(random.randint(0, 120)))
    open(os.path.join(sys.argv[1], "r%02d.ini" % n), "wb").write(data)
PY
robust=1
for f in tests/data/ini/*.ini tests/data/wizard/*.ini fuzz/corpus*/* "$t"/rand/*.ini; do
  "$tool" --format=json "$f" >"$t/out.json" 2>"$t/err"; rc=$?
  if [ $rc -gt 1 ] || ! python3 -m json.tool "$t/out.json" >/dev/null 2>&1; then
    echo "  $f: exit code $rc"; robust=0
  fi
done
[ $robust -eq 1 ] && ok "any input: no crash, exit code 0 or 1, JSON parses" || bad "robustness"

# The demo product, laid out as make-medium.sh lays it out: clean, exit code 0.
prog=$BUILD/win64/examples/demo/app/Kassenbuch.exe
[ -f "$prog" ] || prog=examples/demo/Liesmich.txt
scripts/make-medium.sh examples/demo/QUIBUninstall.exe "$prog" "$t/medium" >/dev/null
"$tool" "$t/medium/Setup.ini" >"$t/demo.txt"; rc=$?
if [ $rc -eq 0 ] && grep -q 'der Assistent liest alles' "$t/demo.txt"; then ok "demo product checks clean"; else bad "demo product: exit code $rc"; cat "$t/demo.txt"; fi
"$tool" --format=json "$t/medium/Setup.ini" | python3 -c '
import json, sys
r = json.load(sys.stdin)
nt = {f["target"] for g in r["families"][0]["groups"] for f in g["files"]}
x9 = {f["target"] for g in r["families"][1]["groups"] for f in g["files"]}
base = "C:\\Programme\\Muster\\Kassenbuch\\"
assert base + "Kassenbuch.exe" in nt and base + "kbnt.dat" in nt and base + "kb9x.dat" not in nt, nt
assert base + "kb9x.dat" in x9 and base + "kbnt.dat" not in x9, x9
assert base + "Hilfe\\Kassenbuch.hlp" in nt
assert len(r["shortcuts"]) == 4 and r["removalKey"] == "Muster Kassenbuch"
assert r["shortcuts"][3]["link"].endswith("\\Muster Kassenbuch\\Uninstall Kassenbuch.lnk"), r["shortcuts"]
assert r["uninstallerTargets"] == [base + "QUIBUninstall.exe", "C:\\WINDOWS\\QUIBUninstall.exe"]
' && ok "demo plan: files by family and module, shortcuts, removal entry" || bad "demo plan"

# The Windows build reads the same demo on the Wine machine.
exe=$BUILD/win64/tools/setup-check/setup-check.exe
if [ -f "$exe" ] && command -v wine >/dev/null; then
  . scripts/wine-env.sh
  out=$(scripts/wine-run.sh "$exe" --lang=en "$(winepath -w "$t/medium/Setup.ini" 2>/dev/null)" | tr -d '\r'); rc=$?
  if [ $rc -eq 0 ] && grep -qiF 'C:\Program Files\Muster\Kassenbuch\Kassenbuch.exe' <<<"$out"; then
    ok "Windows build under Wine: demo clean, folders of the Wine machine"
  else bad "Windows build under Wine (exit code $rc)"; echo "$out"; fi
  printf "$HEAD$FILES"'\r\nExtra.exe=\r\n' >"$p/Setup.ini"
  scripts/wine-run.sh "$exe" "$(winepath -w "$p/Setup.ini" 2>/dev/null)" >/dev/null; rc=$?
  [ $rc -eq 1 ] && ok "Windows build under Wine: a trap gives exit code 1" || bad "Windows build: exit code $rc"
else
  echo "skip Windows build (not built)"
fi

exit $failed
