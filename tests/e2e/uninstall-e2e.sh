#!/usr/bin/env bash
# QUIBUninstall.exe under Wine and Xvfb: the demo product installed with Setup.exe over a file it
# replaces and a file type it takes over, then removed once with the removal entry's silent command
# and, after a second installation, once through its shortcut's command line answered with keys.
# Afterwards the prefix's files and registry are as before but for the shared uninstaller and the
# replaced file. Tampered logs are refused with exit code 3 and change nothing. Last, installed
# where the publisher folder is new, it goes with the product.
# Screenshots go to build/screenshots/uninstall/.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
shots=$BUILD/screenshots/uninstall
work=$(realpath -m "$BUILD/e2e/uninstall")
rm -rf "$work" "$shots"; mkdir -p "$work" "$shots"
uninstaller='C:\windows\QUIBUninstall.exe'
# What an installation and its removal leave on purpose (paths as the file snapshot names them).
shared=./windows/QUIBUninstall.exe
replaced="./Program Files/Muster/Kassenbuch/Liesmich.txt"

install() {  # $1 name of the screenshots' folder
  WALK_OVERWRITES=1 scripts/walk-wizard.sh "$medium" "$shots/$1"
}
old_type_back() {
  [ "$(regval 'HKCR\.kbd' '')" = Alt.Kassenbuch ] &&
    [ "$(regval 'HKCR\Alt.Kassenbuch' '')" = 'Altes Kassenbuch' ] &&
    [ "$(regval 'HKCR\Alt.Kassenbuch\shell\open\command' '')" = 'C:\Alt\kb.exe %1' ]
}

# An older product's file in the target folder, which the installation replaces.
demo_clean
mkdir -p "$target"
printf 'Liesmich der Version 0.9\r\n' >"$target/Liesmich.txt"
snapshot "$work/before"

echo "== installation over an older file and file type"
install install1; rc=$?
check "installation walk ends" '[ $rc -eq 0 ]'
check "the older file is replaced" 'cmp "$medium/Liesmich.txt" "$target/Liesmich.txt"'
log="$target/QUIBUninstall.ini"
check "the log keeps the replaced file" "grep -qxF \$'${inst}Liesmich.txt=1\r' \"\$log\""
check "nothing created above the target: the log has no section of our own" '! grep -q ObereOrdner "$log"'
check "the file type is taken over" '[ "$(regval "HKCR\\.kbd" "")" = Muster.Kassenbuch ]'
snapshot "$work/installed"

echo "== tampered logs are refused"
tampered() {  # $1 name, $2 sed expression applied to the real log
  sed "$2" "$log" >"$work/$1.ini"
  wine "$uninstaller" /SILENT "$(winepath -w "$work/$1.ini")" >/dev/null 2>&1
}
tampered outside '/^\[Dateien\]/a C:\\windows\\system32\\drivers\\etc\\hosts=0\r'; rc=$?
check "an entry outside the target folder: exit code 3" '[ $rc -eq 3 ]'
tampered dotdot '/^\[Dateien\]/a C:\\Program Files\\Muster\\Kassenbuch\\..\\..\\..\\windows\\win.ini=0\r'; rc=$?
check "a path with .. parts: exit code 3" '[ $rc -eq 3 ]'
tampered windows '/^\[Ordner\]/{n;s/.*/C:\\windows\\=0\r/}'; rc=$?
check "the Windows folder as target: exit code 3" '[ $rc -eq 3 ] && grep -q "^C:.windows.=0" "$work/windows.ini"'
snapshot "$work/refused"
check "the refused logs changed nothing" '[ -z "$(changes "$work/installed" "$work/refused")" ]'

echo "== silent removal with the removal entry's command"
quiet=$(regval "$removal" QuietUninstallString)
eval "wine $quiet" >/dev/null 2>&1; rc=$?
check "silent removal: exit code 0" '[ $rc -eq 0 ]'
snapshot "$work/removed1"
check "only the shared uninstaller and the replaced file differ" \
  '[ -z "$(changes "$work/before" "$work/removed1" "$shared" "$replaced")" ] &&
  [ "$(changes "$work/before" "$work/removed1" | wc -l)" -eq 3 ]'
check "the old file type's description and open command are back" old_type_back

echo "== second installation, removed through its shortcut with keys"
install install2; rc=$?
check "second installation walk ends" '[ $rc -eq 0 ]'
shortcut="${group}Uninstall Kassenbuch.lnk"
program=$(lnk "$shortcut" "Local path")
arguments=$(lnk "$shortcut" "Command line arguments")
check "the shortcut names the log unquoted" '[ "$arguments" = "${inst}QUIBUninstall.ini" ]'
# Split at its blanks, as Windows hands the shortcut's command line over.
# shellcheck disable=SC2086
wine "$program" $arguments >/dev/null 2>&1 &
pid=$!
box=$(wait_window "^Best.*tigen$" 150)
check "the question names the product" '[ -n "$box" ]'
shot "$shots/question.png"
[ -n "$box" ] && press "$box" Return         # "&Ja"
box=$(wait_window "^Information$" 150)
check "the closing message" '[ -n "$box" ]'
shot "$shots/closing-message.png"
[ -n "$box" ] && press "$box" Return
if wait_exit $pid 30; then wait $pid; rc=$?; else end_program $pid "$program"; rc=-1; fi
check "removal through the shortcut: exit code 0" '[ $rc -eq 0 ]'
snapshot "$work/removed2"
check "again only the shared uninstaller and the replaced file differ" \
  '[ -z "$(changes "$work/before" "$work/removed2" "$shared" "$replaced")" ]'
check "the old file type is back again" old_type_back

echo "== a publisher folder that the installation created goes too"
rm -rf "$WINEPREFIX/drive_c/Program Files/Muster"
snapshot "$work/without"
WALK_OVERWRITES=0 scripts/walk-wizard.sh "$medium" "$shots/install3"; rc=$?
check "third installation walk ends" '[ $rc -eq 0 ] && grep -q "^\[ObereOrdner\]" "$log"'
eval "wine $(regval "$removal" QuietUninstallString)" >/dev/null 2>&1; rc=$?
snapshot "$work/removed3"
check "silent removal: exit code 0, the machine as before" \
  '[ $rc -eq 0 ] && [ ! -e "$WINEPREFIX/drive_c/Program Files/Muster" ] &&
  [ -z "$(changes "$work/without" "$work/removed3")" ]'

exit $failed
