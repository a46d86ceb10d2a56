#!/usr/bin/env bash
# setup-pack: every result is one zlib stream that an independent reader (pigz) inflates to its
# source; subfolders are kept; nothing is replaced without --force and a source never is; what
# the wizard could not install is named and stops the run unless --force; the Windows build packs
# the same under Wine.
set -u
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
. scripts/wizard-keys.sh
pack=$BUILD/host/tools/setup-pack/setup-pack
needs "$pack"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

mkdir -p "$t/src/Hilfe/Bilder" "$t/src/Leer"
cp examples/demo/Liesmich.txt "$t/src/"
cp examples/demo/Hilfe/Kassenbuch.hlp "$t/src/Hilfe/"
printf 'Gr\303\274\303\237e' >"$t/src/Grüße.txt"
: >"$t/src/leer.dat"
head -c 1500000 /dev/urandom >"$t/src/Hilfe/Bilder/zufall.bin"
yes 'Kassenbuch 2024;Buchung;12,50' | head -c 3000000 >"$t/src/daten.csv"

"$pack" --verify "$t/src" -o "$t/out" >"$t/log" 2>&1; rc=$?
check "packs a tree with --verify" '[ $rc -eq 0 ]'
all=1
while IFS= read -r -d '' f; do
  rel=${f#"$t/src/"}
  [ -f "$t/out/${rel}_" ] && pigz -dzc <"$t/out/${rel}_" | cmp -s - "$f" || { echo "  differs: $rel"; all=0; }
done < <(find "$t/src" -type f -print0)
check "every result inflates (pigz -dz) to its source, subfolders kept" '[ $all -eq 1 ]'
check "no new files left beside the results" '[ -z "$(find "$t/out" -name "*.~new")" ]'
check "compresses text" '[ $(stat -c %s "$t/out/daten.csv_") -lt 100000 ]'

before=$(md5sum "$t/out/Liesmich.txt_")
"$pack" "$t/src" -o "$t/out" >/dev/null 2>"$t/err"; rc=$?
check "refuses to overwrite without --force" '[ $rc -eq 1 ] && grep -q -- --force "$t/err" && [ "$(md5sum "$t/out/Liesmich.txt_")" = "$before" ]'
"$pack" --force -q --level 1 "$t/src" -o "$t/out"; rc=$?
check "--force replaces" '[ $rc -eq 0 ] && pigz -dzc <"$t/out/daten.csv_" | cmp -s - "$t/src/daten.csv"'

mkdir -p "$t/same"
printf 'a' >"$t/same/a"; printf 'packed already' >"$t/same/a_"
"$pack" --force "$t/same" -o "$t/same" >/dev/null 2>&1; rc=$?
check "never replaces a source" '[ $rc -eq 1 ] && [ "$(cat "$t/same/a_")" = "packed already" ]'

"$pack" --level 10 "$t/src" -o "$t/x" >/dev/null 2>&1; rc=$?
check "a wrong option is exit code 2" '[ $rc -eq 2 ]'
"$pack" "$t/nothing" -o "$t/x" >/dev/null 2>&1; rc=$?
check "a missing source is exit code 2" '[ $rc -eq 2 ]'
check "--help" '"$pack" --help | grep -q "usage: setup-pack"'

# What the wizard could not install is named with the reason, and nothing is packed; with
# --force the rest is packed and the skipped are still named.
mkdir -p "$t/odd/Sub"
echo 'gut' >"$t/odd/Gut.txt"; echo 'auch' >"$t/odd/Sub/Auch.txt"
ln -s Schleife2 "$t/odd/Schleife1"; ln -s Schleife1 "$t/odd/Schleife2"; ln -s fehlt "$t/odd/Verwaist"
mkfifo "$t/odd/Rohr"
echo 'kaputt' >"$t/odd/"$'\xFF'".txt"; echo 'doppelpunkt' >"$t/odd/a:b.txt"
timeout 20 "$pack" "$t/odd" -o "$t/oddout" >/dev/null 2>"$t/err"; rc=$?
check "a skipped file: exit code 1, nothing packed" '[ $rc -eq 1 ] && [ ! -e "$t/oddout" ]'
while IFS='|' read -r name file reason; do
  check "names $name" 'grep -qF "skipped $t/odd/$file: $reason" "$t/err"'
done <<'EOF'
a symbolic link loop|Schleife1|a symbolic link loop
a broken symbolic link|Verwaist|a broken symbolic link
a FIFO|Rohr|not a regular file but a FIFO
a name that is no UTF-8|\xFF.txt|its name is not UTF-8 text
a character Windows refuses|a:b.txt|its name has a character Windows refuses in names
EOF
timeout 20 "$pack" --force "$t/odd" -o "$t/oddout" >/dev/null 2>"$t/err"; rc=$?
check "--force packs the rest (exit code 0) and still names the skipped" \
  '[ $rc -eq 0 ] && [ "$(cd "$t/oddout" && find . -type f | sort | tr "\n" " ")" = "./Gut.txt_ ./Sub/Auch.txt_ " ] && pigz -dzc <"$t/oddout/Sub/Auch.txt_" | cmp -s - "$t/odd/Sub/Auch.txt" && [ "$(grep -c skipped "$t/err")" -eq 6 ]'

# A name in any script is the wizard's to address (a script with a byte-order mark names it).
mkdir -p "$t/uni"; echo 'polnisch' >"$t/uni/Łódź Κάσσα 收银.txt"
timeout 20 "$pack" "$t/uni" -o "$t/uniout" >/dev/null 2>"$t/err"; rc=$?
check "a name outside Windows-1252 is packed" \
  '[ $rc -eq 0 ] && pigz -dzc <"$t/uniout/Łódź Κάσσα 收银.txt_" | cmp -s - "$t/uni/Łódź Κάσσα 收银.txt"'

exe=$BUILD/win64/tools/setup-pack/setup-pack.exe
if [ -f "$exe" ]; then
  mkdir -p "$t/win"
  scripts/wine-run.sh "$exe" --verify -q "$(winepath -w "$t/src/Hilfe" 2>/dev/null)" -o "$(winepath -w "$t/win" 2>/dev/null)" >/dev/null; rc=$?
  check "Windows build packs under Wine" '[ $rc -eq 0 ] && pigz -dzc <"$t/win/Bilder/zufall.bin_" | cmp -s - "$t/src/Hilfe/Bilder/zufall.bin"'
fi
exit $failed
