#!/usr/bin/env bash
# The demo product as one file to download, under Wine: bundled by setup-pack, copied alone into
# an empty Downloads folder under another name, installed silently and walked by keys with the
# window; each time the machine is the same as after installing from the folder medium, and
# Downloads holds the bundle alone. A file whose name has umlauts and blanks rides along. A
# damaged, a cut-short and a signed-then-changed bundle end with exit code 3 and change nothing,
# and so does one with a name ending in a dot, a device name or Setup.ini twice; a signed bundle
# installs. A bundle with Zstandard entries installs the same.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
pack=$BUILD/host/tools/setup-pack/setup-pack
needs "$pack"
work=$(realpath -m "$BUILD/e2e/bundle")
rm -rf "$work"; mkdir -p "$work"

# The demo medium with one more help file, its name in Windows-1252.
product=$work/medium
cp -r "$medium" "$product"
umlaut=$(printf 'Hilfe/\303\234bersicht der Konten.txt')
printf 'Konten und Buchungen\r\n' >"$product/$umlaut"
printf 'Hilfe#Hilfe\\\334bersicht der Konten.txt=@@INSTDIR@@Hilfe\r\n' >"$work/line"
sed -i "/^Beispiele#/r $work/line" "$product/Setup.ini"
"$pack" --bundle -q "$product" -o "$work/Kassenbuch-1.0-Setup.exe" || { echo "setup-pack failed"; exit 1; }

downloads="$WINEPREFIX/drive_c/users/Public/Downloads"
bundle="$downloads/Kassenbuch 1.0 (2).exe"
ownline="./users/Public/Downloads/Kassenbuch 1.0 (2).exe"  # the case's bytes, in every snapshot
# A shortcut holds its target's time stamps: shortcuts are compared by what lnkinfo reads in them
# but for times, next to the snapshot.
lnkline="./users/.*\.lnk"
links() {  # $1 output file
  local f
  for f in "$(host "$group")"/*.lnk "$(host "$desktop")"/*.lnk; do
    [ -f "$f" ] || continue
    echo "== ${f#$WINEPREFIX}"
    lnkinfo "$f" 2>/dev/null | grep -viE 'time|^lnkinfo'
  done >"$1"
}
same_as_folder() {  # $1 snapshot name: the machine as after the folder medium
  snapshot "$work/$1"
  links "$work/$1.links"
  local d
  d=$(changes "$work/folder" "$work/$1" "$ownline" "$lnkline"; diff "$work/folder.links" "$work/$1.links")
  [ -z "$d" ] || { echo "$d" | head -40; return 1; }
}
log() { winepath -w "$work/$1.log" 2>/dev/null; }  # transcripts outside the snapshot
# Setup.exe or a bundle, silently with a transcript; the exit code in $rc.
silent() {  # $1 transcript name, $2 program, rest: switches
  local name=$1 setup=$2; shift 2
  wine "$setup" /SILENT "$@" "/LOG=$(log "$name")" </dev/null >"$work/$name.out" 2>&1
  rc=$?
}
fresh() {  # the demo product gone, Downloads holding only what is given
  demo_clean
  rm -rf "$downloads"; mkdir -p "$downloads"
  [ $# -eq 0 ] || cp "$1" "$bundle"
}

echo "== from the folder medium, for comparison"
fresh "$work/Kassenbuch-1.0-Setup.exe"
snapshot "$work/before"
silent folder "$product/Setup.exe"
check "folder medium: installed (0)" '[ $rc -eq 0 ]'
snapshot "$work/folder"
links "$work/folder.links"
check "four shortcuts to compare" '[ "$(grep -c "^== " "$work/folder.links")" -eq 4 ]'

echo "== the bundle in Downloads, silently"
fresh "$work/Kassenbuch-1.0-Setup.exe"
silent bundle "$bundle"
check "bundle: installed (0)" '[ $rc -eq 0 ]'
check "the machine as after the folder medium: files, shortcuts, registry, uninstall log" \
  'same_as_folder silent'
check "the file with umlauts and blanks, byte for byte" \
  'cmp "$product/$umlaut" "$target/$umlaut"'
check "Downloads holds the bundle alone" '[ "$(ls -A "$downloads")" = "Kassenbuch 1.0 (2).exe" ]'
check "the transcript names the bundle and says it was checked" \
  'grep -qF "Installationsdatei: C:\\users\\Public\\Downloads\\Kassenbuch 1.0 (2).exe (11 Dateien, vollst" "$work/bundle.log"'
check "the uninstaller placed is the archive's" \
  'cmp "$product/QUIBUninstall.exe" "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe"'

echo "== the bundle with Zstandard entries, silently"
"$pack" --bundle -q --codec zstd "$product" -o "$work/zstd.exe" || { echo "setup-pack failed"; exit 1; }
fresh "$work/zstd.exe"
silent zstd "$bundle"
check "zstd bundle: installed (0)" '[ $rc -eq 0 ]'
check "the machine as after the folder medium" 'same_as_folder zstd'

echo "== the bundle with /DIR= and /MODULES="
fresh "$work/Kassenbuch-1.0-Setup.exe"
silent chosen "$bundle" '/DIR=C:\Kasse aus Bündel' /MODULES=Beispiele
there="$WINEPREFIX/drive_c/Kasse aus Bündel"
check "installed where told, with the module chosen (0)" \
  '[ $rc -eq 0 ] && cmp "$product/Beispiele/Beispielbuch 2024.kbd" "$there/Beispiele/Beispielbuch 2024.kbd" && [ ! -e "$there/Hilfe" ]'
rm -rf "$there"

echo "== the bundle in Downloads, walked by keys with the window"
fresh "$work/Kassenbuch-1.0-Setup.exe"
WALK_SETUP=$bundle scripts/walk-wizard.sh "$product" "$work/shots" "/LOG=$(log walk)" >/dev/null; rc=$?
check "walk ends (0)" '[ $rc -eq 0 ] && grep -qF "Ergebnis: 0 installiert" "$work/walk.log"'
check "the machine as after the folder medium" 'same_as_folder walk'
check "Downloads holds the bundle alone" '[ "$(ls -A "$downloads")" = "Kassenbuch 1.0 (2).exe" ]'

# Refused whole: exit code 3, the box's text on the output, and the machine as before.
refused() {  # $1 label, $2 the bundle's bytes
  fresh "$2"
  silent refused "$bundle"
  snapshot "$work/after"
  check "$1: exit code 3, the damage named" \
    '[ $rc -eq 3 ] && grep -qF "ist besch" "$work/refused.out" && grep -qF "Ergebnis: 3" "$work/refused.log"'
  check "$1: nothing made" \
    '[ -z "$(changes "$work/before" "$work/after" "$ownline")" ] || { changes "$work/before" "$work/after" "$ownline"; false; }'
}
echo "== damaged and cut-short downloads"
size=$(stat -c %s "$work/Kassenbuch-1.0-Setup.exe")
middle=$(( ($(stat -c %s "$product/Setup.exe") + size) / 2 ))  # the archive's middle
# Changes the byte at offset $2 of file $1 into its complement (so that it surely changes).
flip_byte() {
  python3 -c 'import sys; f = open(sys.argv[1], "r+b"); f.seek(int(sys.argv[2])); b = f.read(1)[0]; f.seek(-1, 1); f.write(bytes([b ^ 0xFF]))' "$1" "$2"
}
cp "$work/Kassenbuch-1.0-Setup.exe" "$work/damaged.exe"
flip_byte "$work/damaged.exe" $((size - 5000))
refused "a changed byte" "$work/damaged.exe"
head -c $middle "$work/Kassenbuch-1.0-Setup.exe" >"$work/cut.exe"
refused "cut short" "$work/cut.exe"

echo "== names the wizard cannot install by (its one path rule) or would take for one another"
# The bundle made again with one more entry, its record sealed anew: whole, but for the name.
with_entry() {  # $1 output, $2 the entry's name
  python3 - "$work/Kassenbuch-1.0-Setup.exe" "$1" "$2" <<'PY'
import io, sys, zipfile, zlib
source, out, name = sys.argv[1:]
data = open(source, "rb").read()
start = int(data[-32:][13:21], 16)  # the record: "QUIBSETUP1 S=<start> C=<crc>"
bundle = io.BytesIO(data[:start])
with zipfile.ZipFile(io.BytesIO(data)) as old, zipfile.ZipFile(bundle, "a") as new:
    for info in old.infolist():
        new.writestr(info, old.read(info.filename))
    new.writestr(name, b"eine Datei mehr\r\n")
    new.comment = b" " * 32
whole = bundle.getvalue()
crc = zlib.crc32(whole[start:-32])
open(out, "wb").write(whole[:-32] + b"QUIBSETUP1 S=%08x C=%08x" % (start, crc))
PY
}
while IFS='|' read -r label name why; do
  with_entry "$work/named.exe" "$name" || { check "$label: bundle made" false; continue; }
  refused "$label" "$work/named.exe"
  check "$label: refused for the name, the rest whole" 'grep -qF "($why)" "$work/refused.log"'
done <<'EOF'
a name ending in a dot|Liesmich.txt.|a name that is no path below the product's folder
a device name|Hilfe/nul.txt|a name that is no path below the product's folder
Setup.ini twice, in another case|SETUP.INI|a name twice
EOF

echo "== the box of a damaged download, with the window"
fresh "$work/damaged.exe"
wine "$bundle" "/LOG=$(log box)" >/dev/null 2>&1 &
pid=$!
box=$(wait_window "^Fehler$" 150)
check "one error box, and no wizard" \
  '[ -n "$box" ] && ! xdotool search --onlyvisible --name "Muster GmbH Installation" >/dev/null 2>&1'
[ -n "$box" ] && press "$box" Return
if wait_exit "$pid" 20; then ended=0; wait "$pid"; rc=$?; else ended=1; end_program "$pid" "$bundle"; fi
check "OK ends the program (3)" \
  '[ $ended -eq 0 ] && [ $rc -eq 3 ] && grep -qF "Meldung Fehler [OK] \"Die Installationsdatei" "$work/box.log"'

echo "== signed after bundling"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/k.pem" -out "$work/c.pem" -days 1 \
  -subj /CN=Muster-Test 2>/dev/null
osslsigncode sign -certs "$work/c.pem" -key "$work/k.pem" -in "$work/Kassenbuch-1.0-Setup.exe" \
  -out "$work/signed.exe" >/dev/null 2>&1
check "the signature verifies" \
  'osslsigncode verify -CAfile "$work/c.pem" -in "$work/signed.exe" 2>&1 | grep -q "Signature verification: ok"'
fresh "$work/signed.exe"
silent signed "$bundle"
check "the signed bundle installs (0) as the folder medium does" '[ $rc -eq 0 ] && same_as_folder signed'
cp "$work/signed.exe" "$work/signed-changed.exe"
flip_byte "$work/signed-changed.exe" "$middle"
check "a changed byte fails the signature" \
  '! osslsigncode verify -CAfile "$work/c.pem" -in "$work/signed-changed.exe" 2>&1 | grep -q "Signature verification: ok"'
refused "signed, then a byte changed" "$work/signed-changed.exe"

demo_clean
rm -rf "$downloads"
exit $failed
