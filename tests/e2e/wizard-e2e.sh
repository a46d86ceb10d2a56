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
rm -rf "$medium"; mkdir -p "$medium"
cp "$exe" examples/demo/* "$medium/"
target="$WINEPREFIX/drive_c/Program Files/Muster/Kassenbuch"
shots=$BUILD/screenshots

echo "== test mode"
rm -rf "$WINEPREFIX/drive_c/Program Files/Muster"
scripts/walk-wizard.sh "$medium" "$shots/testmode" /TEST; rc=$?
check "test mode walk ends" '[ $rc -eq 0 ]'
check "test mode creates no folder" '[ ! -e "$target" ]'

echo "== real run"
scripts/walk-wizard.sh "$medium" "$shots/install"; rc=$?
check "real walk ends" '[ $rc -eq 0 ]'
check "target folder created" '[ -d "$target" ]'
printf '; NoTitle\r\n\r\n[Programm]\r\nName=Kassenbuch\r\n\r\n[Ordner]\r\nC:\\Program Files\\Muster\\Kassenbuch\\=0\r\n' >"$BUILD/e2e/expected-log.ini"
check "uninstall log byte for byte" 'cmp "$BUILD/e2e/expected-log.ini" "$target/QUIBUninstall.ini"'
check "looking for an earlier installation created no key" \
  '! wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Muster Kassenbuch" >/dev/null 2>&1'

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
