#!/usr/bin/env bash
# Setup.exe under Wine and Xvfb on scripts a careless publisher writes: a target folder far too
# long (its error box fits the screen), a 20 MB information file (the page comes at once), an
# information page whose script hides every button (OK leads on), scripts saved as UTF-8 with a
# byte-order mark and as UTF-16 (the first section is read), 20,000 modules moved at once (the
# window answers). Every key waits for what the wizard states: the page in its transcript, a box's
# window, its end; every wait is bounded.
# Screenshots go to build/screenshots/bad-input/.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
shots=$BUILD/screenshots/bad-input
mkdir -p "$shots"
title="Muster GmbH Installation"

# A medium with the demo product whose script is changed by the sed expression $2.
medium() {
  local dir=$BUILD/e2e/bad-input/$1
  rm -rf "$dir"; mkdir -p "$dir"
  # The script's own files suffice: none of these runs gets as far as copying.
  cp "$exe" "$dir/"
  find examples/demo -maxdepth 1 -type f -exec cp {} "$dir/" \;
  sed -i "$2" "$dir/Setup.ini"
  echo "$dir"
}
# Ends a wizard that a check left open: no process of it stays for the next case.
finish() { end_program "$1" "$dir/Setup.exe"; }
# Starts the wizard of $dir with a transcript, $log, that the waits read; the pid in $pid.
launch() { start_logged "$dir/run.log" "$dir/Setup.exe" "$@"; }
# Width and height of window $1.
size_of() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
# The closing question (the window titled Bestätigen) came after $1 as box $box: answered Ja by
# Enter, it ends the wizard.
ends_by_question() {
  check "$1" '[ -n "$box" ]'
  [ -n "$box" ] && press "$box" Return
  check "the wizard ends" 'wait_exit $pid 20'
}

echo "== a target folder of 400 characters"
# One name of 300 characters: long paths work, but no file system takes a name over 255.
long='C:\\Lang\\'"$(printf 'O%.0s' $(seq 300))"
while [ ${#long} -lt 400 ]; do long="$long\\\\Ordner${#long}"; done
dir=$(medium long-folder "s|^ZielVerz=.*|ZielVerz=$long|")
launch
wait_started "$title" || { echo "FAIL the wizard window did not appear"; failed=1; }
wait_line "$log" "Seite: Information"
press_until "$log" "Seite: Zielordner" "$win" alt+j  # past the information page
press "$win" Return                           # the folder cannot be made
box=$(wait_window "^Fehler$" 150)
check "the folder error box shows" '[ -n "$box" ]'
shot "$shots/long-folder.png"
read -r w h <<<"$(size_of "$box")"
check "the box fits the screen (${w:-?}x${h:-?})" '[ -n "$w" ] && [ "$w" -le 1024 ] && [ "$h" -le 768 ]'
[ -n "$box" ] && press "$box" Return
check "OK closes the box, as the transcript says" 'wait_line "$log" "Meldung Fehler [OK]" && wait_gone "$box"'
finish $pid
rm -rf "$WINEPREFIX/drive_c/Lang"

echo "== an information file of 20 MB"
# "&Nein" ends the wizard from the information page only: the page is proven up and answering.
dir=$(medium big-info "s|^Anzeigen=1|Anzeigen=2|; s|^Abbruch_Button=1|Abbruch_Button=1\nNein_Button=1|")
python3 -c "
import sys
line = b'Hinweis: eine Zeile des sehr langen Informationstextes, die sich oft wiederholt.\r\n'
sys.stdout.buffer.write(line * (20 * 1000 * 1000 // len(line)))" >"$dir/Hinweise.txt"
start=$(date +%s)
launch /TEST
wait_started "$title" || { echo "FAIL the wizard window did not appear"; failed=1; }
wait_line "$log" "Seite: Information" 60
shot "$shots/big-info.png"
press "$win" alt+n
wait_exit $pid 30; rc=$?
check "the page came and answered, $(( $(date +%s) - start )) s after the start" '[ $rc -eq 0 ]'
finish $pid

echo "== an information page without buttons"
dir=$(medium no-buttons "s|^Anzeigen=1|Anzeigen=2|; s|^Ja_Button=1|Ja_Button=0|; s|^Abbruch_Button=1|Abbruch_Button=0|")
launch /TEST
wait_started "$title" || { echo "FAIL the wizard window did not appear"; failed=1; }
wait_line "$log" "Seite: Information"
shot "$shots/no-buttons.png"
# OK shows; it is no default button, so it is clicked (the window has no frame under Xvfb).
xdotool mousemove --window "$win" 140 276 click 1
wait_line "$log" "Seite: Zielordner"
press "$win" Escape                           # the target page's "&Abbruch"
box=$(wait_window "^Best.*tigen$" 150)
ends_by_question "OK leads on to the target page"
finish $pid

echo "== 20,000 modules moved at once"
dir=$(medium modules "s|^Anzeigen=1|Anzeigen=0|")
python3 -c "
import sys
lines = ''.join('Modul%05d=0\r\n' % (i * 7919 % 20000) for i in range(20000))
path = sys.argv[1]
text = open(path, 'rb').read().replace(b'Beispiele=0\r\n', b'Beispiele=0\r\n' + lines.encode())
open(path, 'wb').write(text)" "$dir/Setup.ini"
launch /TEST
wait_started "$title" || { echo "FAIL the wizard window did not appear"; failed=1; }
wait_line "$log" "Seite: Zielordner"
press_until "$log" "Seite: Module" "$win" Return  # the target page leads to the module page
# The lists are filled once the page holds still.
shot "$shots/modules.png"
# "Alles wählen" under the left list, then the arrow to the right (client coordinates; the
# window has no frame under Xvfb). The wizard takes the clicks and the key in their order: the
# closing question comes once the move is done.
xdotool mousemove --window "$win" 112 217 click 1
xdotool mousemove --window "$win" 216 137 click 1
start=$EPOCHREALTIME
press "$win" Escape                           # "&Abbruch" answers at once
# How fast is for the benchmark (modules_bench) to judge; here it must answer at all.
box=$(wait_window "^Best.*tigen$" 300)
took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
shot "$shots/modules-moved.png"
ends_by_question "the window answers after the move (the question came $took s after the key)"
finish $pid

for coding in utf-8-sig utf-16; do
  echo "== the script saved as $coding"
  dir=$(medium "$coding" "s|^Anzeigen=1|Anzeigen=0|")
  python3 -c "
import sys
text = open(sys.argv[1], 'rb').read().decode('cp1252')
open(sys.argv[1], 'wb').write(text.encode(sys.argv[2]))" "$dir/Setup.ini" "$coding"
  launch /TEST
  check "the first section is read: the title names the company" 'wait_started "$title" 150'
  shot "$shots/script-$coding.png"
  finish $pid
done

exit $failed
