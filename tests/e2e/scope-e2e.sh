#!/usr/bin/env bash
# The installation's scope under Wine: the demo product with Installationsart=Wahl installed
# silently for the current user leaves HKLM and everything outside the user's profile as it was
# (its removal entry, file type and log record below HKCU, its files below the user's programs
# folder, its uninstaller in the target folder); Wine's software list names it; its silent
# removal puts the machine back. /ALLUSERS installs into Program Files as before, and a switch the
# script does not allow is refused (4). Under Wine every process is an administrator: that a
# standard user is refused or not asked is shown on the simulated machine only.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
work=$(realpath -m "$BUILD/e2e/scope")
rm -rf "$work"; mkdir -p "$work"
wwork=$(winepath -w "$work")
drive=$WINEPREFIX/drive_c
choice=$work/medium
cp -r "$medium" "$choice"
sed -i 's/^Uninstaller=QUIBUninstall.exe\r$/&\nInstallationsart=Wahl\r/' "$choice/Setup.ini"
local_data=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
user_target="$local_data\\Programs\\Muster\\Kassenbuch"
profile=$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')
profile=${profile//\\//}
user_removal='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Kassenbuch'

# The machine outside the user's profile: the lib's snapshot without the profile's lines, and
# the machine's own file type keys (HKCR merges the user's into its view).
outside() {  # $1 output file
  local rel key
  rel="./users/${profile##*/}"
  snapshot "$1.all"
  grep -vF -- " $rel/" "$1.all" | grep -vxF -- "dir  $rel" | grep -v '^reg  .*HKEY_CLASSES_ROOT' >"$1"
  for key in 'HKEY_LOCAL_MACHINE\Software\Classes\.kbd' 'HKEY_LOCAL_MACHINE\Software\Classes\Muster.Kassenbuch'; do
    rm -f "$1.reg"
    wine regedit /E "$(winepath -w "$1.reg")" "$key" >/dev/null 2>&1
    [ -f "$1.reg" ] && iconv -f UTF-16 -t UTF-8 "$1.reg" | tr -d '\r' |
      sed -e '/^Windows Registry Editor/d' -e '/^$/d' -e 's/^/reg  /' >>"$1"
  done
  rm -f "$1.reg"
}
user_clean() {
  rm -rf "$(host "$local_data\\Programs\\Muster")"
  wine reg delete "$user_removal" /f >/dev/null 2>&1
  for key in 'HKCU\Software\Classes\.kbd' 'HKCU\Software\Classes\Muster.Kassenbuch' 'HKCU\Software\quib'; do
    wine reg delete "$key" /f >/dev/null 2>&1
  done
}
trap 'demo_clean; user_clean; xvfb_stop' EXIT

demo_clean
user_clean
snapshot "$work/before-all"
outside "$work/before"

echo "== for the current user, silently"
run user "$choice" /SILENT /CURRENTUSER
check "installed (0), for the current user" '[ $rc -eq 0 ] && has user "Installationsart: angemeldeter Benutzer"'
check "the program below the user's programs folder, the uninstaller beside it" \
  '[ -f "$(host "$user_target\\Kassenbuch.exe")" ] && [ -f "$(host "$user_target\\QUIBUninstall.exe")" ]'
check "removal entry below HKCU names the target folder's uninstaller" \
  '[ "$(regval "$user_removal" UninstallString)" = "\"$user_target\\QUIBUninstall.exe\" \"$user_target\\QUIBUninstall.ini\"" ]'
check "file type below HKCU\\Software\\Classes" '[ "$(regval "HKCU\Software\Classes\.kbd" "")" = Muster.Kassenbuch ]'
check "Wine's software list names the product" 'listed "Muster GmbH Kassenbuch"'
outside "$work/user-installed"
check "nothing changed outside the user's profile and HKCU (HKLM, Program Files, Windows)" \
  '[ -z "$(changes "$work/before" "$work/user-installed")" ]'
remove "$user_removal"
# The uninstaller runs from the folder it removes: its own file stays while it runs (Windows
# refuses to remove a running program's file), and it asks for its removal at the restart (1).
# Open: a per-user uninstaller must run from a copy outside the folder.
check "removed with its entry's silent command: all but the running uninstaller's own file (1)" \
  '[ $rc -eq 1 ] && [ "$(ls -A "$(host "$user_target")")" = QUIBUninstall.exe ]'
rm -rf "$(host "$local_data\\Programs\\Muster")"; rmdir "$(host "$local_data\\Programs")" 2>/dev/null
snapshot "$work/user-removed"
check "that file aside, the machine as before" '[ -z "$(changes "$work/before-all" "$work/user-removed")" ]'
check "no entry, no file type, no record left below HKCU" \
  '! wine reg query "$user_removal" >/dev/null 2>&1 && ! wine reg query "HKCU\Software\Classes\.kbd" >/dev/null 2>&1 && ! wine reg query "HKCU\Software\quib" >/dev/null 2>&1'

echo "== for all users, silently"
run all "$choice" /SILENT /ALLUSERS
check "installed (0) into Program Files, its entry below HKLM" \
  '[ $rc -eq 0 ] && [ -f "$target/Kassenbuch.exe" ] && [ -n "$(regval "$removal" UninstallString)" ]'
check "nothing for the user alone" '! wine reg query "$user_removal" >/dev/null 2>&1'
remove "$removal"
snapshot "$work/all-removed"
check "removed (0): the machine as before" \
  '[ $rc -eq 0 ] && [ -z "$(changes "$work/before-all" "$work/all-removed" ./windows/QUIBUninstall.exe)" ]'

echo "== a switch the script does not allow"
run fixed "$medium" /SILENT /CURRENTUSER
check "refused (4), nothing made" \
  '[ $rc -eq 4 ] && has fixed "keine Wahl der Installationsart" && [ ! -e "$target" ] && [ ! -e "$(host "$user_target")" ]'

exit $failed
