#!/usr/bin/env bash
# Setup.exe on a screen of 144 dpi (150 %; DPI=192 and others by hand) under Wine: a prefix of its
# own whose LogPixels say so, so no other test sees it. The window, its controls and the message
# box come at dpi/96 times their designed size (read by our accessibility probe from another
# process), and a screenshot of every page goes to build/screenshots/dpi144/. Walked by keys;
# every wait is for a transcript line or a window and bounded.
set -u
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
dpi=${DPI:-144}
export WINEPREFIX=${DPI_WINEPREFIX:-$(pwd)/$BUILD/wineprefix-dpi}
. scripts/wine-env.sh
wine_prefix_ready
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
  /t REG_DWORD /d $dpi /f >/dev/null 2>&1
. tests/e2e/lib/e2e-env.sh
out=$BUILD/screenshots/dpi$dpi
shots=1
mkdir -p "$out"
. tests/e2e/lib/access-probe.sh
start_test_wizard "$BUILD/e2e/dpi.log"

# The size (width x height) of the item whose line starts with the tab-separated fields $1.
size_of() {
  grep -P "^$1" "$reading" | head -1 | awk -F'\t' '{ split($7, p, ","); print p[3] "x" p[4] }'
}
# $1 device pixels are $2 design pixels at dpi/96, give or take the pixel that rounding each edge
# may add or take.
near() { local d=$(( $1 * 96 - $2 * dpi )); [ ${d#-} -le $(( dpi + dpi / 2 )) ]; }
# That item is $2 x $3 design pixels at the screen's density.
scaled() {
  local got
  got=$(size_of "$1")
  [ -n "$got" ] && near "${got%x*}" "$2" && near "${got#*x}" "$3" || { echo "  $1: $got" >&2; return 1; }
}

page=information
wait_line "$log" "Seite: Information" 30
read_page "$page"
# Designed 435 x 297 client pixels; at 144 dpi 653 x 446, each rounded to the nearest pixel.
size=$(( (435 * dpi + 48) / 96 ))x$(( (297 * dpi + 48) / 96 ))
check "$page: the window is $size, dpi/96 times its design" \
  '[ "$(xdotool getwindowgeometry "$win" | sed -n "s/.*Geometry: //p")" = $size ]'
check "$page: Ja is its 85x26 scaled" 'scaled "button\tJa\t" 85 26'
check "$page: the information text's box is its 401x149 scaled" 'scaled "edit\t\t" 401 149'

page=target
send_keys "$win" alt+j
wait_line "$log" "Seite: Zielordner" 30
read_page "$page"
check "$page: the folder field is its 291x21 scaled" 'scaled "edit\tBitte" 291 21'
check "$page: Weiter is its 85x26 scaled" 'scaled "button\tWeiter\t" 85 26'

page=modules
send_keys "$win" Return
wait_line "$log" "Seite: Module" 30
read_page "$page"
check "$page: both lists are there" \
  'grep -qP "^list\tNicht installieren\t" "$reading" && grep -qP "^list\tInstallieren\t" "$reading"'

page=copy
send_keys "$win" Return
wait_line "$log" "Seite: Kopieren" 30
wait_line "$log" "Datei " 30
read_page "$page"
check "$page: a file being copied is named" 'grep -qP "^text\t.*Kassenbuch\\\\" "$reading"'

# Past the copy to the program group question (the box).
to_group_question
page=question
read_page "$page" "Best$(printf '\xc3\xa4')tigen"
check "$page: the box's buttons are their 75x23 scaled" 'scaled "button\tJa\t" 75 23'
check "$page: the box's icon is its 32x32 scaled" 'scaled "graphic\t" 32 32'
to_closing_page
page=closing
read_page "$page"
check "$page: Beenden is its 85x26 scaled" 'scaled "button\tBeenden\t" 85 26'

send_keys "$win" alt+b
check "Beenden ends the wizard" 'wait_exit $pid 20'
end_program $pid Setup.exe
exit $failed
