#!/usr/bin/env bash
# The demo: checks the demo product's script with setup-check, then installs the product with
# dist/Setup.exe under Wine. With a display the wizard
# opens in a window for you to walk; without one it runs under Xvfb, walked by keys, with a
# screenshot of every page in build/screenshots/. Then it prints what was installed, removes and
# updates it, and last bundles the product into one file in dist/ and installs that silently.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/wine-env.sh
. scripts/xvfb.sh
wine_prefix_ready
[ -f dist/Setup.exe ] || { echo "demo: dist/Setup.exe is missing; run 'make dist' first" >&2; exit 1; }

echo "== the machine as the function library sees it (Wine prefix $WINEPREFIX)"
scripts/wine-run.sh dist/machine-info.exe "$(winepath -w examples/demo/Setup.ini 2>/dev/null)" | tr -d '\r'

medium=build/demo/medium
scripts/make-medium.sh dist/Setup.exe dist/demo/Kassenbuch.exe "$medium" dist/QUIBUninstall.exe
echo
# A machine that has the demo product already (an earlier demo or test run) loses it first, by
# its own uninstaller; what that leaves (an older log it refuses) goes by hand.
target="$WINEPREFIX/drive_c/Program Files/Muster/Kassenbuch"
removal='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Kassenbuch'
if [ -f "$target/QUIBUninstall.ini" ] || wine reg query "$removal" >/dev/null 2>&1; then
  echo "== the demo product is installed already: removed first with QUIBUninstall.exe /SILENT"
  set +e
  wine "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe" /SILENT \
    'C:\Program Files\Muster\Kassenbuch\QUIBUninstall.ini' </dev/null >/dev/null 2>&1
  echo "  exit code $?"
  set -e
  rm -rf "$target"
  wine reg delete "$removal" /f >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\quib\QUIBUninstall\Protokolle' /v \
    'C:\Program Files\Muster\Kassenbuch\QUIBUninstall.ini' /f >/dev/null 2>&1 || true
  echo
fi
echo "== setup-check: what Setup.exe will do with the demo's script on this machine"
scripts/wine-run.sh dist/setup-check.exe "$(winepath -w "$medium/Setup.ini" 2>/dev/null)" |
  tr -d '\r' | sed 's/^/  /' || echo "  (setup-check reports problems: see above)"
echo
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "== Setup.exe is open on $DISPLAY: walk through the pages"
  wine_new_session
  wine "$medium/Setup.exe" >/dev/null 2>&1
else
  echo "== no display: Setup.exe under Xvfb, walked by keys; screenshots in build/screenshots/demo"
  xvfb_start
  trap xvfb_stop EXIT
  wine_new_session
  rm -rf build/screenshots/demo
  scripts/walk-wizard.sh "$medium" build/screenshots/demo
fi

echo
echo "== installed into C:\\Program Files\\Muster\\Kassenbuch"
if [ ! -d "$target" ]; then
  echo "  (nothing: the installation was cancelled or ran in test mode)"
  exit 0
fi
(cd "$target" && find . -type f | sort | while read -r f; do
  printf '  %-40s %8s bytes\n' "${f#./}" "$(stat -c %s "$f")"; done)
echo "  C:\\windows\\QUIBUninstall.exe: $(stat -c %s "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe" 2>/dev/null || echo missing) bytes"

echo
echo "== registry"
for key in 'HKCR\.kbd' 'HKCR\Muster.Kassenbuch' 'HKCR\Muster.Kassenbuch\shell\open\command' \
           'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Kassenbuch'; do
  wine reg query "$key" 2>/dev/null | tr -d '\r' | grep -v '^$' | sed 's/^/  /'
done

echo
echo "== shortcuts"
for log in "$target"/*.ini; do
  iconv -f cp1252 -t utf-8 "$log" | tr -d '\r' | sed -n '/^\[ShortCuts\]/,/^$/p' | sed '1d;/^$/d;s/=[01]$//' |
  while read -r link; do
    file=$(winepath -u "$link" 2>/dev/null)
    echo "  $link"
    lnkinfo "$file" 2>/dev/null | grep -E 'Local path|Command line arguments|Working directory|Description' |
      sed 's/^[[:space:]]*/      /'
  done
done

for log in "$target"/*.ini; do
  echo
  echo "== uninstall log $(basename "$log")"
  iconv -f cp1252 -t utf-8 "$log" | tr -d '\r' | sed 's/^/  /'
done

echo
echo "== removed silently, then installed again unattended, as an administrator's tool would"
log='C:\Program Files\Muster\Kassenbuch\QUIBUninstall.ini'
set +e
wine "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe" /SILENT "$log" </dev/null >/dev/null 2>&1
echo "  QUIBUninstall.exe /SILENT: exit code $? ($( [ -d "$target" ] && echo "target folder still there" || echo "target folder gone"))"
wine "$medium/Setup.exe" /SILENT /MODULES=Hilfe,Beispiele '/LOG=C:\setup-silent.log' </dev/null >/dev/null 2>&1
echo "  Setup.exe /SILENT /MODULES=Hilfe,Beispiele /LOG=C:\\setup-silent.log: exit code $?"
set -e
echo "  transcript:"
sed 's/^/    /' "$WINEPREFIX/drive_c/setup-silent.log" | tr -d '\r'

echo
echo "== updated to version 1.1 without the module Beispiele, then removed: nothing of it stays"
update=build/demo/medium-1.1
rm -rf "$update"; cp -r "$medium" "$update"
sed -i 's/^Version=.*/Version=1.1\r/' "$update/Setup.ini"
set +e
wine "$update/Setup.exe" /SILENT /MODULES=Hilfe '/LOG=C:\setup-update.log' </dev/null >/dev/null 2>&1
echo "  Setup.exe (1.1) /SILENT /MODULES=Hilfe: exit code $?"
echo "  the log keeps what version 1.0 made, Beispiele included:"
iconv -f cp1252 -t utf-8 "$target/QUIBUninstall.ini" | tr -d '\r' | grep -E 'Beispiel|Kassenbuch.exe=' | sed 's/^/    /'
records='HKLM\Software\quib\QUIBUninstall\Protokolle'
echo "  the record that vouches for the log (HKLM, which a normal user cannot write):"
wine reg query "$records" /v "$log" 2>/dev/null | tr -d '\r' | grep REG_SZ | sed 's/^ */    /'
quiet=$(wine reg query "$removal" /v QuietUninstallString 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
# As Windows runs it: the quoted program, the quoted log, the switch.
uninstaller=$(sed -E 's/^"([^"]*)".*/\1/' <<<"$quiet")
logarg=$(sed -E 's/^"[^"]*" "([^"]*)".*/\1/' <<<"$quiet")
wine "$uninstaller" "$logarg" /SILENT </dev/null >/dev/null 2>&1
echo "  $quiet: exit code $?"
set -e
for what in "$target" "$(winepath -u "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v Programs 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')\\Muster Kassenbuch" 2>/dev/null)"; do
  echo "  $(basename "$what"): $([ -e "$what" ] && echo "still there" || echo gone)"
done
for key in 'HKCR\Muster.Kassenbuch' "$removal"; do
  echo "  $key: $(wine reg query "$key" >/dev/null 2>&1 && echo "still there" || echo gone)"
done
echo "  the log's record: $(wine reg query "$records" /v "$log" >/dev/null 2>&1 && echo "still there" || echo gone)"

echo
echo "== folders the uninstaller could never clean up are refused before anything is made"
set +e
for dir in 'C:\windows' 'C:\users' 'C:\Program Files\Muster\..\Kassenbuch'; do
  msg=$(wine "$medium/Setup.exe" /SILENT "/DIR=$dir" </dev/null 2>/dev/null | tr -d '\r')
  echo "  /DIR=$dir: exit code $?  $msg"
done
set -e

echo
echo "== one file to download: the demo product bundled by setup-pack into dist/"
bundle=dist/Kassenbuch-1.0-Setup.exe
w() { winepath -w "$1" 2>/dev/null; }
rm -rf "$bundle" build/demo/winget  # an earlier demo's; setup-pack replaces nothing unasked
set +e
scripts/wine-run.sh dist/setup-pack.exe --bundle "$(w "$medium")" -o "$(w "$bundle")" \
  --winget "$(w build/demo/winget)" --winget-url https://example.com/Kassenbuch-1.0-Setup.exe \
  --winget-license Proprietary --winget-description "Das Kassenbuch der Muster GmbH" 2>&1 | tr -d '\r' | sed 's/^/  /'
set -e
[ -f "$bundle" ] || { echo "  no bundle was made"; exit 1; }
echo "  unzip -l $bundle:"
unzip -l "$bundle" | sed 's/^/    /'
echo "  winget manifests: build/demo/winget/MusterGmbH.Kassenbuch{,.locale.de-DE,.installer}.yaml, with"
grep InstallerSha256 build/demo/winget/*.installer.yaml | sed 's/^ */    /'
downloads="$WINEPREFIX/drive_c/users/Public/Downloads"
mkdir -p "$downloads"
cp "$bundle" "$downloads/"
set +e
wine "$downloads/Kassenbuch-1.0-Setup.exe" /SILENT '/LOG=C:\setup-bundle.log' </dev/null >/dev/null 2>&1
echo "  C:\\users\\Public\\Downloads\\Kassenbuch-1.0-Setup.exe /SILENT: exit code $?"
set -e
echo "  transcript (first lines):"
tr -d '\r' <"$WINEPREFIX/drive_c/setup-bundle.log" | sed -n '1,12p' | sed 's/^/    /'
echo "  Downloads afterwards: $(ls "$downloads" | tr '\n' ' ')(nothing unpacked beside it)"
echo "  installed: $(cd "$target" && find . -type f | wc -l) files in C:\\Program Files\\Muster\\Kassenbuch"
rm -f "$downloads/Kassenbuch-1.0-Setup.exe"

echo
echo "== how fast and how small: a 200-file race against NSIS under Wine (the full 2,000 by hand:"
echo "   bench/nsis-race.sh build 2000 7)"
echo "  dist/Setup.exe $(stat -c %s dist/Setup.exe) bytes, dist/QUIBUninstall.exe $(stat -c %s dist/QUIBUninstall.exe) bytes"
set +e
bench/nsis-race.sh "${BUILD:-build}" 200 3 2>&1 | sed 's/^/  /'
set -e
