#!/usr/bin/env bash
# Setup.exe under Wine and Xvfb on the demo product: walked by keys in test mode and for real,
# the closing question, and the missing-script box. Screenshots go to build/screenshots/.
set -u
cd "$(dirname "$0")/../.."
. scripts/wine-env.sh
. scripts/xvfb.sh
. scripts/wizard-keys.sh
BUILD=${BUILD:-build}
exe=$BUILD/win64/src/wizard/Setup.exe
[ -f "$exe" ] || { echo "missing $exe"; exit 1; }
wine_prefix_ready
xvfb_start || exit 1
trap xvfb_stop EXIT
# A session of our own on this display, started before any timing.
wine_new_session
wine cmd /c exit >/dev/null 2>&1 </dev/null
failed=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi; }

medium=$BUILD/e2e/medium
program=$BUILD/win64/examples/demo/app/Kassenbuch.exe
scripts/make-medium.sh "$exe" "$program" "$medium" "$BUILD/win64/src/uninstall/QUIBUninstall.exe" || exit 1
target="$WINEPREFIX/drive_c/Program Files/Muster/Kassenbuch"
shots=$BUILD/screenshots
removal='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Kassenbuch'
folder() {  # a user shell folder as Windows and as a host path
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'
}
group="$(folder Programs)"'\Muster Kassenbuch\'
desktop="$(folder Desktop)"'\'
host() { winepath -u "$1" 2>/dev/null; }
regval() {  # $1 key, $2 value name or empty for the default: the data as reg prints it
  if [ -n "$2" ]; then wine reg query "$1" /v "$2"; else wine reg query "$1" /ve; fi 2>/dev/null |
    tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'
}
lnk() {  # $1 shortcut (Windows path), $2 field of lnkinfo
  lnkinfo "$(host "$1")" 2>/dev/null | sed -n "s/^[[:space:]]*$2[[:space:]]*: //p"
}

# A clean machine, with an older association of the product's extension.
rm -rf "$WINEPREFIX/drive_c/Program Files/Muster" "$(host "$group")" "$(host "${desktop}Kassenbuch.lnk")" \
  "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe"
for key in 'HKCR\.kbd' 'HKCR\Muster.Kassenbuch' "$removal"; do wine reg delete "$key" /f >/dev/null 2>&1; done
wine reg add 'HKCR\.kbd' /ve /d Alt.Kassenbuch /f >/dev/null 2>&1
wine reg add 'HKCR\Alt.Kassenbuch' /ve /d 'Altes Kassenbuch' /f >/dev/null 2>&1
wine reg add 'HKCR\Alt.Kassenbuch\shell\open\command' /ve /d 'C:\Alt\kb.exe %1' /f >/dev/null 2>&1

echo "== test mode"
scripts/walk-wizard.sh "$medium" "$shots/testmode" /TEST; rc=$?
check "test mode walk ends" '[ $rc -eq 0 ]'
check "test mode creates no folder" '[ ! -e "$target" ]'
check "test mode creates no group" '[ ! -e "$(host "$group")" ]'
check "test mode leaves the registry" '[ "$(regval "HKCR\\.kbd" "")" = Alt.Kassenbuch ]'

echo "== real run"
scripts/walk-wizard.sh "$medium" "$shots/install"; rc=$?
check "real walk ends" '[ $rc -eq 0 ]'
for f in Liesmich.txt Hilfe/Kassenbuch.hlp kbnt.dat QUIBUninstall.exe; do
  check "installed $f byte for byte" 'cmp "$medium/$f" "$target/$f"'
done
check "packed program unpacked byte for byte" 'cmp "$program" "$target/Kassenbuch.exe"'
check "unchosen module and other family not installed" \
  '[ ! -e "$target/Beispiele" ] && [ ! -e "$target/kb9x.dat" ]'
check "no file of our own left behind" '[ -z "$(find "$target" -name "*.~new")" ]'
check "uninstaller in the Windows folder" \
  'cmp "$medium/QUIBUninstall.exe" "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe"'

check "extension points to the new type" '[ "$(regval "HKCR\\.kbd" "")" = Muster.Kassenbuch ]'
check "type description" '[ "$(regval "HKCR\\Muster.Kassenbuch" "")" = Kassenbuch-Datei ]'
check "open command, both parts quoted" \
  '[ "$(regval "HKCR\\Muster.Kassenbuch\\shell\\open\\command" "")" = "\"C:\\Program Files\\Muster\\Kassenbuch\\Kassenbuch.exe\" \"%1\"" ]'
check "removal entry name" '[ "$(regval "$removal" DisplayName)" = "Muster GmbH Kassenbuch" ]'
check "removal entry command" \
  '[ "$(regval "$removal" UninstallString)" = "\"C:\\windows\\QUIBUninstall.exe\" \"C:\\Program Files\\Muster\\Kassenbuch\\QUIBUninstall.ini\"" ]'

inst='C:\Program Files\Muster\Kassenbuch\'
check "group shortcut" '[ "$(lnk "${group}Kassenbuch.lnk" "Local path")" = "${inst}Kassenbuch.exe" ] &&
  [ "$(lnk "${group}Kassenbuch.lnk" "Working directory")" = "$inst" ] &&
  [ "$(lnk "${group}Kassenbuch.lnk" Description)" = Kassenbuch ]'
check "document shortcut" '[ "$(lnk "${group}Liesmich.lnk" "Local path")" = "${inst}Liesmich.txt" ] &&
  [ "$(lnk "${group}Liesmich.lnk" Description)" = Liesmich ]'
check "desktop shortcut" '[ "$(lnk "${desktop}Kassenbuch.lnk" "Local path")" = "${inst}Kassenbuch.exe" ]'
check "uninstall shortcut" \
  '[ "$(lnk "${group}Uninstall Kassenbuch.lnk" "Local path")" = "C:\\windows\\QUIBUninstall.exe" ] &&
  [ "$(lnk "${group}Uninstall Kassenbuch.lnk" "Command line arguments")" = "${inst}QUIBUninstall.ini" ]'

{
  printf '; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\n%s=0\r\n\r\n' "$inst"
  printf '[Dateien]\r\n'
  for f in Kassenbuch.exe Liesmich.txt 'Hilfe\Kassenbuch.hlp' kbnt.dat; do printf '%s%s=0\r\n' "$inst" "$f"; done
  printf '\r\n[ProgGruppe]\r\n%s=0\r\n\r\n[ShortCuts]\r\n' "$group"
  printf '%s=0\r\n' "${group}Kassenbuch.lnk" "${group}Liesmich.lnk" "${desktop}Kassenbuch.lnk" \
    "${group}Uninstall Kassenbuch.lnk"
  printf '\r\n[Registry]\r\nDateierweiterung=.kbd\r\nDateityp=Alt.Kassenbuch\r\n'
  printf 'Beschreibung=Altes Kassenbuch\r\nProgramm=C:\\Alt\\kb.exe %%1\r\nIstNeueErweiterung=0\r\n'
  printf 'IstNeuerTyp=1\r\nNeuerTypName=Muster.Kassenbuch\r\nSoftwareKey=Muster Kassenbuch\r\n'
} >"$BUILD/e2e/expected-log.ini"
check "uninstall log byte for byte" 'cmp "$BUILD/e2e/expected-log.ini" "$target/QUIBUninstall.ini"'

echo "== second run finds the first installation"
wine "$medium/Setup.exe" >/dev/null 2>&1 &
pid=$!
box=$(wait_window "^(Best.*tigen|Warnung|Fehler)$" 150)
check "the version box of the earlier installation" '[ -n "$box" ]'
shot "$shots/second-run.png"
kill $pid 2>/dev/null
wine_new_session
# The runs below expect no earlier installation.
wine reg delete "$removal" /f >/dev/null 2>&1

echo "== closing question"
wine "$medium/Setup.exe" /TEST >/dev/null 2>&1 &
pid=$!
win=$(wait_window "Muster GmbH Installation") || { echo "no window"; failed=1; }
send_keys "$win" alt+j
send_keys "$win" Escape                      # "&Abbruch"
box=$(wait_window "^Best.*tigen$" 25)
check "Abbruch asks the closing question" '[ -n "$box" ]'
shot "$shots/closing-question.png"
send_keys "$box" Escape                      # "&Nein": the wizard stays
wait_gone "$box"
check "Nein keeps the wizard" 'kill -0 $pid 2>/dev/null'
send_keys "$win" Escape
box=$(wait_window "^Best.*tigen$" 25)
send_keys "$box" Return                      # "&Ja": the wizard ends
check "Ja ends the wizard" 'wait_exit $pid 20'

echo "== missing script"
lone=$BUILD/e2e/lone
rm -rf "$lone"; mkdir -p "$lone"; cp "$exe" "$lone/"
wine "$lone/Setup.exe" >/dev/null 2>&1 &
pid=$!
box=$(wait_window "^Fehler$" 75)
check "missing script box" '[ -n "$box" ]'
shot "$shots/missing-script.png"
[ -n "$box" ] && send_keys "$box" Return
check "program ends after the box" 'wait_exit $pid 20'
kill $pid 2>/dev/null

exit $failed
