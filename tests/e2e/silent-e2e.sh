#!/usr/bin/env bash
# Unattended installs of the demo product under Wine, without a display: /SILENT with /DIR= and
# /MODULES=, every exit code provoked, each transcript checked. Last, one silent install and the
# same install walked with the window, timed in the same run.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
# The installs without a display first, in a Wine session of their own.
saved_display=$DISPLAY
unset DISPLAY
wine_new_session

work=$BUILD/e2e/silent
rm -rf "$work"; mkdir -p "$work"
drive=$WINEPREFIX/drive_c
clean() { demo_clean; rm -rf "$drive/Pro gramme"; }
# Setup.exe with arguments; the exit code in $rc, the transcript in $work/$1.log (UTF-8).
run() {
  local name=$1 setup=$2; shift 2
  rm -f "$drive/$name.log"
  wine "$setup" "$@" "/LOG=C:\\$name.log" >"$work/$name.out" 2>/dev/null </dev/null
  rc=$?
  cp "$drive/$name.log" "$work/$name.log" 2>/dev/null || : >"$work/$name.log"
}
has() { grep -qF -- "$2" "$work/$1.log"; }

echo "== silent install into a folder with blanks, chosen modules"
clean
target="$drive/Pro gramme/Muster Kasse"
# Wine hands the quotes on inside the argument, as a caller's own quoting may: they are taken off.
run install "$medium/Setup.exe" /SILENT '/DIR="C:\Pro gramme\Muster Kasse"' /modules=Beispiele
check "exit code 0" '[ $rc -eq 0 ]'
check "program unpacked byte for byte" 'cmp "$program" "$target/Kassenbuch.exe"'
check "chosen module installed" 'cmp "$medium/Beispiele/Beispielbuch 2024.kbd" "$target/Beispiele/Beispielbuch 2024.kbd"'
check "preselected module left out" '[ ! -e "$target/Hilfe" ]'
check "uninstall log written" '[ -f "$target/QUIBUninstall.ini" ]'
check "removal entry" 'wine reg query "$removal" /v UninstallString 2>/dev/null | grep -qF "Pro gramme\\Muster Kasse\\QUIBUninstall.ini"'
check "transcript is UTF-8" 'iconv -f UTF-8 -t UTF-8 "$work/install.log" >/dev/null'
check "transcript: switches, pages, files, folders, shortcuts, registry, outcome" \
  'has install "Schalter: /SILENT /DIR=" && has install " /modules=Beispiele /LOG=C:\install.log" &&
   has install "Seite: Information" && has install "Seite: Abschluss" &&
   has install "Ordner angelegt: C:\Pro gramme\Muster Kasse" &&
   has install "Muster Kasse\Kassenbuch.exe: 0" && has install "Verknüpfung " &&
   has install "Registry HKCR\.kbd [] = Muster.Kassenbuch" &&
   has install "-> Ja (Standardschaltfläche)" && has install "Ergebnis: 0 installiert"'

echo "== exit codes"
run version "$medium/Setup.exe" /SILENT '/DIR=C:\Pro gramme\Muster Kasse'
check "same version again: installed over it (0)" '[ $rc -eq 0 ] && has version "[Ja/Nein/Abbrechen]"'

older=$work/older
cp -r "$medium" "$older"
sed -i 's/^Version=1.0/Version=0.9/' "$older/Setup.ini"
run newer "$older/Setup.exe" /SILENT
check "an installed newer version is kept (2)" \
  '[ $rc -eq 2 ] && has newer "-> Abbrechen (Regel des unbeaufsichtigten Laufs)" && has newer "Ergebnis: 2"'
run forced "$older/Setup.exe" /SILENT /FORCE
check "/FORCE installs over it (0)" '[ $rc -eq 0 ] && has forced "-> Ja (Standard"'

clean
run module "$medium/Setup.exe" /SILENT /MODULES=Hilfe,Nix
check "unknown module (4)" '[ $rc -eq 4 ] && has module "Unbekanntes Modul in /MODULES=: Nix" && [ ! -e "$drive/Program Files/Muster" ]'
check "the refusal on the output" 'grep -q "Unbekanntes Modul" "$work/module.out"'

run switch "$medium/Setup.exe" /SILENT /TARGET=C:\\x
check "unknown switch (4)" '[ $rc -eq 4 ] && has switch "Unbekannter Schalter: /TARGET=C:\x"'

lone=$work/lone
mkdir -p "$lone" && cp "$exe" "$lone/"
run noscript "$lone/Setup.exe" /SILENT
check "missing script (3)" '[ $rc -eq 3 ] && has noscript "Ergebnis: 3"'

incomplete=$work/incomplete
cp -r "$medium" "$incomplete"
rm "$incomplete/Liesmich.txt"
run missing "$incomplete/Setup.exe" /SILENT
check "missing source file: the media box is cancelled (2)" \
  '[ $rc -eq 2 ] && has missing "[OK/Abbrechen] \"Die Datei \"Liesmich.txt\"" && has missing "-> Abbrechen (Regel"'

clean
: >"$drive/im Weg"
run blocked "$medium/Setup.exe" /SILENT '/DIR=C:\im Weg\Kasse'
check "target folder that cannot be created (2)" \
  '[ $rc -eq 2 ] && has blocked "Ordner nicht angelegt: C:\im Weg\Kasse" && has blocked "Ergebnis: 2"'
rm -f "$drive/im Weg"

wine "$medium/Setup.exe" /SILENT '/?' >"$work/help.out" 2>/dev/null </dev/null; rc=$?
check "/? prints the switches and exit codes (0)" \
  '[ $rc -eq 0 ] && grep -q "^/MODULES=" "$work/help.out" && grep -q "^4" "$work/help.out"'

echo "== time: silent install against the walk with the window"
clean
start=$EPOCHREALTIME
wine "$medium/Setup.exe" /SILENT >/dev/null 2>&1 </dev/null; rc=$?
silent=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
check "timed silent install (0)" '[ $rc -eq 0 ]'
clean
export DISPLAY=$saved_display
wine_new_session
wine cmd /c exit >/dev/null 2>&1 </dev/null
start=$EPOCHREALTIME
rm -f "$drive/walk.log"
scripts/walk-wizard.sh "$medium" "$work/shots" '/LOG=C:\walk.log' >/dev/null; rc=$?
walk=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
check "timed walk with the window (0)" '[ $rc -eq 0 ]'
check "the window's run keeps a transcript too: the user's answer, the outcome" \
  'grep -qF -- "-> Ja (Benutzer)" "$drive/walk.log" && grep -qF "Ergebnis: 0 installiert" "$drive/walk.log"'
printf 'silent install: %.1f s; walk with the window (keys and the waits for each page included): %.1f s\n' "$silent" "$walk"
clean
exit $failed
