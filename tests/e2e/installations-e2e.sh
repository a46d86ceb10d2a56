#!/usr/bin/env bash
# Installations that share a name or a folder, under Wine: the demo product installed silently
# into C:\KA and C:\KB, each with its own removal entry (Wine's software list shows both), program
# group and shortcuts; either one removed with its entry's silent command while the other keeps
# all of it working, and the machine as before once both are gone. Another product's folder is
# refused by /DIR=, silently and with the window, and nothing changes.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
work=$(realpath -m "$BUILD/e2e/installations")
rm -rf "$work"; mkdir -p "$work"
wwork=$(winepath -w "$work")
drive=$WINEPREFIX/drive_c
programs=$(folder Programs)
shared=./windows/QUIBUninstall.exe

# The installation in the folder $1 (C:\KA), number $2, as it must work: its entry names its log,
# its shortcuts (in its group and on the desktop) name its program, and the program is there.
works() {
  local key=$removal group="$programs\\Muster Kassenbuch" link=Kassenbuch
  if [ "$2" -gt 1 ]; then key="$key ($2)" group="$group ($2)" link="$link ($2)"; fi
  local want="$1\\Kassenbuch.exe" t
  [[ $(regval "$key" UninstallString) == *"\"$1\\QUIBUninstall.ini\"" ]] ||
    { echo "the entry $key names no log in $1"; return 1; }
  for t in "$group\\Kassenbuch.lnk" "$desktop$link.lnk"; do
    [ "$(lnk "$t" "Local path")" = "$want" ] || { echo "$t does not name $want"; return 1; }
  done
  [ "$(lnk "$group\\Uninstall Kassenbuch.lnk" "Command line arguments")" = "$1\\QUIBUninstall.ini" ] ||
    { echo "the uninstall shortcut of $group names another log"; return 1; }
  [ -f "$(host "$want")" ] || { echo "$want is missing"; return 1; }
}
clean() {
  demo_clean
  rm -rf "$drive/KA" "$drive/KB" "$(host "$programs\\Muster Kassenbuch (2)")" \
    "$(host "$programs\\Muster Anderes")" "$(host "${desktop}Kassenbuch (2).lnk")"
  local key
  for key in "$removal (2)" 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Anderes'; do
    wine reg delete "$key" /f >/dev/null 2>&1
  done
}
trap 'clean; xvfb_stop' EXIT

clean
snapshot "$work/before"

# Both orders of removal: the second installation first, then the first one first.
for order in second first; do
  echo "== in C:\\KA and C:\\KB, the $order one removed first"
  run ka "$medium" /SILENT '/DIR=C:\KA'
  check "installed into C:\\KA (0)" '[ $rc -eq 0 ]'
  run kb "$medium" /SILENT '/DIR=C:\KB'
  check "installed into C:\\KB (0), over the earlier installation's question" \
    '[ $rc -eq 0 ] && has kb "existierende Version 1.0"'
  check "each has its own entry, group and shortcuts, all working" 'works "C:\KA" 1 && works "C:\KB" 2'
  check "Wine's software list shows both" \
    'listed "Muster GmbH Kassenbuch" && listed "Muster GmbH Kassenbuch (C:\KB)"'
  if [ $order = second ]; then
    remove "$removal (2)"
    check "C:\\KB removed with its entry (0); C:\\KA keeps all of it working" \
      '[ $rc -eq 0 ] && [ ! -e "$drive/KB" ] && works "C:\KA" 1'
    remove "$removal"
  else
    remove "$removal"
    check "C:\\KA removed with its entry (0); C:\\KB keeps all of it working" \
      '[ $rc -eq 0 ] && [ ! -e "$drive/KA" ] && works "C:\KB" 2'
    remove "$removal (2)"
  fi
  snapshot "$work/removed-$order"
  check "the remaining one removed with its own entry (0): the machine as before" \
    '[ $rc -eq 0 ] && [ -z "$(changes "$work/before" "$work/removed-$order" "$shared")" ]'
done

echo "== another product's folder"
other=$work/other-medium
cp -r "$medium" "$other"
sed -i -e 's/^Name=Kassenbuch\r$/Name=Anderes\r/' -e 's/Muster Kassenbuch/Muster Anderes/' "$other/Setup.ini"
run other "$other" /SILENT '/DIR=C:\KA'
check "another product installed into C:\\KA (0)" '[ $rc -eq 0 ]'
snapshot "$work/other-installed"
says='In das Verzeichnis "C:\KA\" kann nicht installiert werden: dort ist bereits das Programm "Anderes" installiert.'
run refused "$medium" /SILENT '/DIR=C:\KA'
check "silently: refused (4), naming the product" '[ $rc -eq 4 ] && has refused "$says"'
rm -f "$work/window.log"
wine "$medium/Setup.exe" '/DIR=C:\KA' "/LOG=$wwork\\window.log" >/dev/null 2>&1 </dev/null &
pid=$!
box=$(wait_window '^Fehler$' 150)
[ -n "$box" ] && press "$box" Return
if wait_exit $pid 30; then wait $pid; rc=$?; else end_program $pid "$medium/Setup.exe"; rc=-1; fi
check "with the window: refused (4), the box naming the product" \
  '[ -n "$box" ] && [ $rc -eq 4 ] && has window "$says"'
snapshot "$work/refused"
check "nothing changed" '[ -f "$work/refused" ] && [ -z "$(changes "$work/other-installed" "$work/refused")" ]'
remove 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Anderes'
snapshot "$work/other-removed"
check "the other product removed with its entry (0): the machine as before" \
  '[ $rc -eq 0 ] && [ -z "$(changes "$work/before" "$work/other-removed" "$shared")" ]'

exit $failed
