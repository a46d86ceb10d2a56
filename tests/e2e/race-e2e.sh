#!/usr/bin/env bash
# Another user flips a folder of an installation in C:\Kasse2 (a folder every user may write)
# between the real folder and a link to their victim's folder C:\Victim, which holds files of the
# same names, in a tight loop, while the administrator's silent removal runs, and while a silent
# install runs: nothing of C:\Victim is ever removed, replaced or added to.
#
# The attacker has two halves: tests/win/attacker/flipper.exe moves the real folder aside through
# Wine, as every Windows program's moves go, so a folder that the uninstaller holds open without
# delete sharing refuses it; the host puts the link in its place and moves the folder back, since
# Wine cannot make a link for a program. (A host process that moves the folder itself is beyond
# what a Windows user can do: it ignores Wine's sharing, as no program on Windows can.)
#
# RACE_ROUNDS removals (default 20) and RACE_INSTALL_ROUNDS installs (default 5) of RACE_FILES
# files (default 300); the issue's full size by hand: RACE_ROUNDS=200 RACE_FILES=1500.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
rounds=${RACE_ROUNDS:-20} install_rounds=${RACE_INSTALL_ROUNDS:-5} files=${RACE_FILES:-300}
flipper=$BUILD/win64/tests/win/attacker/flipper.exe
needs "$flipper" "$BUILD/win64/src/uninstall/QUIBUninstall.exe"
work=$(realpath -m "$BUILD/e2e/race")
rm -rf "$work"; mkdir -p "$work/medium"
wwork=$(winepath -w "$work")
kasse=$WINEPREFIX/drive_c/Kasse2
victim=$WINEPREFIX/drive_c/Victim
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Race'
record='HKLM\Software\quib\QUIBUninstall\Protokolle'

# The product: FILES small files in Sub\, and a victim's folder with files of the same names.
cp "$exe" "$work/medium/Setup.exe"
cp "$BUILD/win64/src/uninstall/QUIBUninstall.exe" "$work/medium/"
python3 - "$work/medium" "$victim" "$files" <<'EOF'
import os, sys
medium, victim, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.makedirs(os.path.join(medium, "Sub"), exist_ok=True)
os.makedirs(victim, exist_ok=True)
for old in os.listdir(victim):
    os.remove(os.path.join(victim, old))
lines = ["[ProgInfos]", "Firma=Muster", "Name=Race", "Version=1.0", "ZielVerz=C:\\Kasse2",
         "Uninstaller=QUIBUninstall.exe", "", "[Registry]", "SoftwareKey=Race", "", "[Dateien]"]
for i in range(count):
    name = "f%04d.dat" % i
    open(os.path.join(medium, "Sub", name), "w").write("Produkt %d\n" % i)
    open(os.path.join(victim, name), "w").write("fremd %d\n" % i)
    lines.append("Sub\\%s=@@INSTDIR@@Sub" % name)
open(os.path.join(medium, "Setup.ini"), "w", newline="").write("\r\n".join(lines) + "\r\n")
EOF
victim_state() { (cd "$victim" && find . -printf '%p %s %T@\n' | sort | md5sum); }
victim_before=$(victim_state)

# The host's half: a link where the folder was moved away from, then the folder back.
linker='
import os, random, sys, time
sub, victim, stop, ready = sys.argv[1:5]
aside, links = sub + ".real", 0
open(ready, "w").close()
while not os.path.exists(stop):
    if os.path.isdir(aside) and not os.path.lexists(sub):
        os.symlink(victim, sub)
        links += 1
        time.sleep(random.uniform(0, 0.002))
        os.unlink(sub)
        os.rename(aside, sub)
    else:
        time.sleep(0.0002)
print(links)
'
attack() {
  rm -f "$work/stop" "$work/counts" "$work/ready"
  python3 -c "$linker" "$kasse/Sub" "$victim" "$work/stop" "$work/ready" >"$work/links" &
  linker_pid=$!
  wait_for 30 "the host's half of the attacker to start" test -f "$work/ready"
  wine "$flipper" 'C:\Kasse2\Sub' "$wwork\\stop" "$wwork\\counts" >"$work/flipper.out" 2>&1 </dev/null &
  flipper_pid=$!
}
moved_once() { grep -q 'moved [1-9]' "$work/counts" 2>/dev/null; }
count_of() {
  local n
  n=$(sed -n "s/.*$1 \([0-9]*\).*/\1/p" "$work/counts" 2>/dev/null)
  echo "${n:-0}"
}
stop_attack() {
  touch "$work/stop"
  wait_exit "$flipper_pid" 30 || kill "$flipper_pid" 2>/dev/null
  wait "$linker_pid" 2>/dev/null
  # The folder back in its place, whatever half of a flip the attacker was in.
  [ -L "$kasse/Sub" ] && rm "$kasse/Sub"
  [ -d "$kasse/Sub.real" ] && [ ! -e "$kasse/Sub" ] && mv "$kasse/Sub.real" "$kasse/Sub"
  moves=$((moves + $(count_of moved))) refusals=$((refusals + $(count_of refused)))
  local made
  made=$(cat "$work/links" 2>/dev/null)
  links=$((links + ${made:-0}))
}
install() {  # $1 transcript name; exit code in $rc
  timeout 300 wine "$work/medium/Setup.exe" /SILENT '/DIR=C:\Kasse2' "/LOG=$wwork\\$1.log" \
    >/dev/null 2>&1 </dev/null
  rc=$?
}
uninstall() {
  timeout 300 wine 'C:\windows\QUIBUninstall.exe' 'C:\Kasse2\QUIBUninstall.ini' /SILENT \
    >/dev/null 2>&1 </dev/null
  urc=$?
}
clean() {
  rm -rf "$kasse"
  wine reg delete "$entry" /f >/dev/null 2>&1
  wine reg delete "$record" /v 'C:\Kasse2\QUIBUninstall.ini' /f >/dev/null 2>&1
}
product_files() { find "$kasse" -name 'f*.dat' 2>/dev/null | wc -l; }

clean
moves=0 refusals=0 links=0 untouched=1 installs_ok=1 exits="" attacked=1
zero_left=0 removed_all=0
for round in $(seq "$rounds"); do
  install "install-$round"
  [ "$rc" -eq 0 ] || { installs_ok=0; echo "install $round ended with $rc"; }
  attack
  wait_for 30 "the attacker's first move of the folder" moved_once || attacked=0
  uninstall
  stop_attack
  [ "$(victim_state)" = "$victim_before" ] || { untouched=0; echo "removal $round touched C:\\Victim"; }
  left=$(product_files)
  exits+=" $urc"
  [ "$urc" -eq 0 ] && [ "$left" -gt 0 ] && zero_left=$((zero_left + 1))
  [ "$left" -eq 0 ] && removed_all=$((removed_all + 1))
  [ "$urc" -eq 0 ] || clean
  [ -d "$kasse" ] && clean
done
echo "removals: $(wc -w <<<"$exits"); exit codes:$exits; all files removed in $removed_all;" \
  "exit 0 with files left: $zero_left; attacker: $moves moves, $links links, $refusals moves refused"
check "no removal touched C:\\Victim ($rounds removals racing a flipped folder)" '[ $untouched -eq 1 ]'
check "the installs before the removals succeeded" '[ $installs_ok -eq 1 ]'
check "every removal raced the attacker" '[ $attacked -eq 1 ] && [ "$(wc -w <<<"$exits")" -eq "$rounds" ]'
check "every removal ended with 0 or 1" '! grep -qvE "^ *([01] *)*$" <<<"$exits"'
check "the removals held the folder: the attacker's moves were refused" '[ $refusals -gt 0 ]'
check "no removal ended with 0 while files of the product stayed" '[ $zero_left -eq 0 ]'

# The same for an install racing a flipped folder: the attacker waits for Sub to appear.
bad_install=0 install_exits=""
for round in $(seq "$install_rounds"); do
  clean
  moves_before=$moves
  attack
  install "race-install-$round"
  stop_attack
  install_exits+=" $rc"
  [ "$(victim_state)" = "$victim_before" ] || { untouched=0; echo "install $round touched C:\\Victim"; }
  # Every file in the real folder as the medium has it, or named in the transcript as failed
  # (with 1); the transcript in UTF-8, its paths with backslashes.
  if [ "$rc" -eq 0 ] || [ "$rc" -eq 1 ]; then
    missing=$(python3 - "$work/medium/Sub" "$kasse/Sub" "$work/race-install-$round.log" "$rc" <<'EOF'
import filecmp, os, sys
medium, sub, log, rc = sys.argv[1:5]
transcript = open(log, encoding="utf-8", errors="replace").read()
for name in sorted(os.listdir(medium)):
    placed = os.path.isfile(os.path.join(sub, name)) and filecmp.cmp(os.path.join(medium, name), os.path.join(sub, name), False)
    if not placed and (rc == "0" or "C:\\Kasse2\\Sub\\%s: -" % name not in transcript):
        print(name)
EOF
)
    [ -z "$missing" ] || { bad_install=1; echo "install $round ($rc): neither in place nor named failed: $(echo $missing | head -c 200)"; }
  else
    bad_install=1; echo "install $round ended with $rc"
  fi
  uninstall
done
clean
echo "installs: $install_rounds; exit codes:$install_exits"
check "no install touched C:\\Victim ($install_rounds installs racing a flipped folder)" '[ $untouched -eq 1 ]'
check "each racing install put every file in place or named its failure" '[ $bad_install -eq 0 ]'
exit $failed
