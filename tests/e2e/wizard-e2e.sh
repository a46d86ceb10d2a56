#!/usr/bin/env bash
# Setup.exe under Wine and Xvfb on the demo product: walked by keys in test mode and for real,
# the closing question, and the missing-script box. Screenshots go to build/screenshots/.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
shots=$BUILD/screenshots
demo_clean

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
uninstall='"C:\windows\QUIBUninstall.exe" "C:\Program Files\Muster\Kassenbuch\QUIBUninstall.ini"'
check "removal entry command" '[ "$(regval "$removal" UninstallString)" = "$uninstall" ]'
check "removal entry silent command" '[ "$(regval "$removal" QuietUninstallString)" = "$uninstall /SILENT" ]'
check "removal entry publisher, version, icon and place" \
  '[ "$(regval "$removal" Publisher)" = "Muster GmbH" ] && [ "$(regval "$removal" DisplayVersion)" = 1.0 ] &&
  [ "$(regval "$removal" DisplayIcon)" = "${inst}Kassenbuch.exe" ] &&
  [ "$(regval "$removal" InstallLocation)" = "$inst" ]'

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
  # The publisher folder that the target page created, in our own section after the others.
  printf '\r\n[ObereOrdner]\r\nC:\\Program Files\\Muster\\=0\r\n'
} >"$BUILD/e2e/expected-log.ini"
check "uninstall log byte for byte" 'cmp "$BUILD/e2e/expected-log.ini" "$target/QUIBUninstall.ini"'

echo "== second run finds the first installation"
wine "$medium/Setup.exe" >/dev/null 2>&1 &
pid=$!
box=$(wait_window "^(Best.*tigen|Warnung|Fehler)$" 150)
check "the version box of the earlier installation" '[ -n "$box" ]'
shot "$shots/second-run.png"
end_program $pid "$medium/Setup.exe"
# The runs below expect no earlier installation.
wine reg delete "$removal" /f >/dev/null 2>&1

echo "== closing question"
start_logged "$BUILD/e2e/closing.log" "$medium/Setup.exe" /TEST
wait_started "Muster GmbH Installation" || { echo "FAIL the wizard window did not appear"; failed=1; }
wait_line "$log" "Seite: Information"
press_until "$log" "Seite: Zielordner" "$win" alt+j
press "$win" Escape                          # "&Abbruch"
box=$(wait_window "^Best.*tigen$" 150)
check "Abbruch asks the closing question" '[ -n "$box" ]'
shot "$shots/closing-question.png"
press "$box" Escape                          # "&Nein": the wizard stays
check "Nein keeps the wizard" 'wait_line "$log" "-> Nein (Benutzer)" && wait_gone "$box" && kill -0 $pid 2>/dev/null'
press "$win" Escape
box=$(wait_window "^Best.*tigen$" 150)
press "$box" Return                          # "&Ja": the wizard ends
check "Ja ends the wizard" 'wait_exit $pid 20'

echo "== missing script"
lone=$BUILD/e2e/lone
rm -rf "$lone"; mkdir -p "$lone"; cp "$exe" "$lone/"
wine "$lone/Setup.exe" >/dev/null 2>&1 &
pid=$!
box=$(wait_window "^Fehler$" 150)
check "missing script box" '[ -n "$box" ]'
shot "$shots/missing-script.png"
[ -n "$box" ] && press "$box" Return
check "program ends after the box" 'wait_exit $pid 20'
end_program $pid "$lone/Setup.exe"

exit $failed
