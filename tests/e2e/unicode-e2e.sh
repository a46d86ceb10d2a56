#!/usr/bin/env bash
# Any user's name, any folder, under Wine: the demo bundle downloaded into a folder with a
# Turkish name installs silently into a target in Latin, Greek and Chinese letters, with the
# user's shell folders redirected into a profile named Łukasz Żółć; the files are there, the
# uninstall log is UTF-8 with a byte-order mark, the shortcuts lie in that profile and point at
# the target (lnkinfo reads their Unicode strings), Wine's software list names the product, and
# the quiet uninstall returns files and registry to the snapshot. The redirection is put back.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
pack=$BUILD/host/tools/setup-pack/setup-pack
needs "$pack"
work=$(realpath -m "$BUILD/e2e/unicode")
rm -rf "$work"; mkdir -p "$work"
"$pack" --bundle -q "$medium" -o "$work/Kassenbuch-1.0-Setup.exe" || { echo "setup-pack failed"; exit 1; }

downloads="$WINEPREFIX/drive_c/users/Public/Downloads/Barış"
chosen='C:\Ürün Κάσσα 收银'
there="$WINEPREFIX/drive_c/Ürün Κάσσα 收银"
demo_clean
rm -rf "$downloads" "$there"; mkdir -p "$downloads"

# Desktop and start menu in a profile the code page lacks, as User Shell Folders names them (Wine
# reads them there); both keys go back as they were when the script ends.
shells='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
profile='C:\users\Łukasz Żółć'
for k in 'User Shell Folders' 'Shell Folders'; do
  wine regedit /E "$(winepath -w "$work/$k.reg")" "HKEY_CURRENT_USER${shells#HKCU}\\$k" >/dev/null 2>&1
done
restore() {
  local k
  for k in 'User Shell Folders' 'Shell Folders'; do
    [ -f "$work/$k.reg" ] && wine regedit /S "$(winepath -w "$work/$k.reg")" >/dev/null 2>&1
    rm -f "$work/$k.reg"
  done
  rm -rf "$(host "$profile")"
}
trap 'restore; xvfb_stop' EXIT
while IFS='|' read -r name sub; do
  mkdir -p "$(host "$profile\\$sub")"
  wine reg add "$shells\\User Shell Folders" /v "$name" /t REG_EXPAND_SZ /d "$profile\\$sub" /f >/dev/null 2>&1
done <<'EOF2'
Desktop|Desktop
Start Menu|Startmenü
Programs|Startmenü\Programme
EOF2
group="$profile\\Startmenü\\Programme\\Muster Kassenbuch\\"
desktop="$profile\\Desktop\\"
cp "$work/Kassenbuch-1.0-Setup.exe" "$downloads/"
snapshot "$work/before"

echo "== silently from Downloads\\Barış into $chosen"
wine "$downloads/Kassenbuch-1.0-Setup.exe" /SILENT "/DIR=$chosen" "/LOG=$(winepath -w "$work/silent.log" 2>/dev/null)" \
  </dev/null >"$work/silent.out" 2>&1
rc=$?
check "installed (0)" '[ $rc -eq 0 ] && grep -qF "Ergebnis: 0" "$work/silent.log" || { cat "$work/silent.out" "$work/silent.log"; false; }'
check "the program in the target, byte for byte" 'cmp "$program" "$there/Kassenbuch.exe"'
check "the transcript names the bundle in Barış and the target" \
  'grep -qF "C:\\users\\Public\\Downloads\\Barış\\Kassenbuch-1.0-Setup.exe" "$work/silent.log" && grep -qF "$chosen" "$work/silent.log"'
check "the uninstall log is UTF-8 with a mark and names the target" \
  '[ "$(head -c 3 "$there/QUIBUninstall.ini" | od -An -tx1 | tr -d " ")" = efbbbf ] && grep -qF "[Ordner]" "$there/QUIBUninstall.ini" && grep -qF "$chosen\\=" "$there/QUIBUninstall.ini"'
# reg.exe prints in the console's code page; regedit exports UTF-16.
entry() {
  wine regedit /E "$(winepath -w "$work/entry.reg")" "HKEY_LOCAL_MACHINE${removal#HKLM}" >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' | sed -n 's/^"UninstallString"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g'
}
check "the removal entry names the log in the target" \
  'entry | grep -qF "$chosen\\QUIBUninstall.ini" || { entry; false; }'
check "the shortcuts lie in the redirected profile" \
  '[ -f "$(host "${group}Kassenbuch.lnk")" ] && [ -f "$(host "${group}Liesmich.lnk")" ] && [ -f "$(host "${desktop}Kassenbuch.lnk")" ] ||
   { find "$(host "$profile")"; false; }'
check "Wine's software list names the product" \
  'wine uninstaller --list 2>/dev/null | tr -d "\r" | grep -qF -- "|||Muster GmbH Kassenbuch"'
# Wine writes the link information's local path in the code page only; the link's own strings
# (working folder, arguments) are Unicode.
check "lnkinfo reads the shortcuts' Unicode strings" \
  '[ "$(lnk "${group}Kassenbuch.lnk" "Working directory")" = "$chosen\\" ] &&
   [ "$(lnk "${desktop}Kassenbuch.lnk" "Working directory")" = "$chosen\\" ] &&
   [ "$(lnk "${group}Uninstall Kassenbuch.lnk" "Command line arguments")" = "$chosen\\QUIBUninstall.ini" ] ||
   { lnkinfo "$(host "${group}Uninstall Kassenbuch.lnk")"; false; }'

echo "== the quiet uninstall"
wine "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe" /SILENT "$chosen\\QUIBUninstall.ini" >/dev/null 2>&1
rc=$?
snapshot "$work/after"
check "removed (0)" '[ $rc -eq 0 ]'
check "files and registry as before" \
  '[ -z "$(changes "$work/before" "$work/after" "./windows/QUIBUninstall.exe")" ] || { changes "$work/before" "$work/after" "./windows/QUIBUninstall.exe"; false; }'
rm -rf "$downloads"
restore
check "the shell folders back as they were" \
  '[ "$(folder Desktop)" != "$profile\\Desktop" ] &&
   wine reg query "$shells\\User Shell Folders" /v Desktop 2>/dev/null | grep -qF "%USERPROFILE%\\Desktop"'
exit $failed
