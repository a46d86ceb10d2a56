#!/usr/bin/env bash
# Setup.exe under Wine and Xvfb walked by keys alone (no mouse, no coordinates): products that
# reach every page and every kind of closing page (with and without [Starten], with a program
# opened at once, with a batch file opened at once whose console leaves no window active, after
# the overwrite and group questions). After each key the walk waits for what the program states:
# its transcript's "Seite:" and "Meldung" lines, or a box's window.
# Screenshots go to build/screenshots/keyboard/.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
shots=$BUILD/screenshots/keyboard
mkdir -p "$shots"
title="Tasten GmbH Installation"
root=$BUILD/e2e/keyboard
rm -rf "$root"
# Without a window manager Wine waits for one to hand it the focus; told not to, it activates a
# window when X gives it the focus, as a click or Alt+Tab would. Restored when the script ends.
x11='HKCU\Software\Wine\X11 Driver'
take_focus=$(wine reg query "$x11" /v UseTakeFocus 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
wine reg add "$x11" /v UseTakeFocus /d N /f >/dev/null 2>&1
restore_take_focus() {
  if [ -n "$take_focus" ]; then wine reg add "$x11" /v UseTakeFocus /d "$take_focus" /f
  else wine reg delete "$x11" /v UseTakeFocus /f; fi >/dev/null 2>&1
}
trap 'restore_take_focus; xvfb_stop' EXIT

# A product: $1 name, $2 the lines of its script after [ProgInfos]. Three small files, no
# uninstaller; it installs into C:\Tasten\<name>.
product() {
  local dir=$root/$1
  mkdir -p "$dir"
  cp "$exe" "$dir/"
  printf 'Text %s\r\n' "$1" >"$dir/Liesmich.txt"
  printf 'Daten\r\n' >"$dir/daten.dat"
  printf 'Hilfe\r\n' >"$dir/hilfe.dat"
  printf 'Hinweise zu %s\r\n' "$1" >"$dir/Hinweise.txt"
  {
    printf '[ProgInfos]\r\nFirma=Tasten GmbH\r\nName=%s\r\nVersion=1.0\r\n' "$1"
    printf 'ZielVerz=C:\\Tasten\\%s\r\n' "$1"
    printf '%s\r\n' "${@:2}"
  } >"$dir/Setup.ini"
  rm -rf "$WINEPREFIX/drive_c/Tasten/$1"
  echo "$dir"
}

# ---- the run of one product
pid= win= log= step=0 walk=
# A failed walk ends its wizard, so that the next one finds only its own window.
fail() {
  echo "FAIL $walk: $*"; failed=1; shot "$shots/$walk-failure.png"
  [ -f "$log" ] && tail -4 "$log" | sed 's/^/  transcript: /'
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && e2e_session
  return 1
}
# Lines of the transcript matching $1 (an extended expression).
lines() { count_lines "$log" "$1"; }
start() {  # $1 product folder, $2 walk name
  walk=$2 step=0
  [ -z "${WALKS:-}" ] || [[ " $WALKS " == *" $2 "* ]] || return 1  # WALKS="a b": only those
  start_logged "$root/$walk.log" "$1/Setup.exe"
  wait_started "$title" || { fail "the wizard window did not appear"; return 1; }
}
# Presses the key $1 in the wizard until the transcript states $2 (what it waited for: $3): a
# page whose work still runs, or that is still being set up, drops a press.
key() {
  if press_until "$log" "$2" "$win" "$1"; then
    step=$((step+1)); shot "$shots/$walk-$(printf '%02d' $step).png"
    echo "ok   $walk: $1 -> $3"
  else
    fail "$1 did not lead to $3"; return 1
  fi
}
# A box (window titled $1) comes; the key $2 answers it with button $3, which the transcript's
# "Meldung" line must name.
answer() {
  local box before
  before=$(lines "Meldung .*-> $3 ")
  box=$(wait_window "^$1\$" 150) || { fail "the box \"$1\" did not come"; return 1; }
  shot "$shots/$walk-box-$(printf '%02d' $step).png"
  press "$box" "$2"
  if wait_more "$log" "Meldung .*-> $3 " "$before"; then
    echo "ok   $walk: box $1 answered $3 by $2"
    wait_gone "$box"
  else
    fail "$2 did not answer the box \"$1\" with $3"; return 1
  fi
}
# The wizard must end after the key $1, with what it states: nothing of a closing question.
ends_by() {
  press "$win" "$1"
  if wait_exit "$pid" 20; then echo "ok   $walk: $1 ends the wizard"
  else fail "$1 did not end the wizard"; kill "$pid" 2>/dev/null; fi
  wait "$pid" 2>/dev/null; pid=
  check "$walk: no box was left unanswered" '[ "$(lines "Meldung .*Best.*tigen .*Die Installation ist noch nicht")" -eq 0 ]'
}

# The entry marked ",1" opened a program, whose window holds the keyboard now; the keys that
# follow go to the wizard again.
opened_at_once() {
  local other
  other=$(wait_window "Notepad" 150) || { fail "the entry marked ,1 was not opened"; return 1; }
  shot "$shots/$walk-opened.png"
  # The user comes back from the program to the wizard.
  timeout 5 xdotool windowfocus --sync "$other" 2>/dev/null
  echo "ok   $walk: the entry marked ,1 opened its program"
}

P='Seite: '
# ---- every page, group question answered yes, [Starten] offered beside Beenden
dir=$(product Alles 'Auswahl=1' '' '[Infodatei]' 'Anzeigen=2' 'Dateiname=Hinweise.txt' 'OK_Button=0' \
  'Ja_Button=1' 'Abbruch_Button=1' '' '[ProgGruppe]' 'Name=@@PROGRAMS@@Tasten Alles' '' '[Auswahl]' 'Hilfe=1' '' \
  '[Dateien]' 'Liesmich.txt=' 'daten.dat=' 'Hilfe#hilfe.dat=' '' '[ShortCuts]' '@@PRGGRP@@Liesmich.txt=Liesmich' \
  '' '[Starten]' '@@INSTDIR@@Liesmich.txt=1')
echo "== every page, Beenden beside Starten"
start "$dir" alles && {
  wait_more "$log" "${P}Information" 0 || fail "no information page"
  key alt+j "${P}Zielordner" "the target page (Ja)" &&
  key Return "${P}Module" "the module page" &&
  key Return "${P}Kopieren" "the copy page" &&
  key Return "${P}Programmgruppe" "the program group page" &&
  answer "Best.*tigen" Return Ja &&
  key Return "${P}Abschluss" "the closing page" &&
  ends_by Return
}
check "alles: installed" '[ -f "$WINEPREFIX/drive_c/Tasten/Alles/hilfe.dat" ]'
check "alles: its group" '[ -d "$(host "$(folder Programs)\\Tasten Alles")" ]'
rm -rf "$(host "$(folder Programs)\\Tasten Alles")"

# ---- only Starten ends it: all values 0, one opened at once, after overwrite questions
startonly() {
  product NurStarten '' '[Dateien]' 'Liesmich.txt=' 'daten.dat=' 'hilfe.dat=' '' \
    '[Starten]' '@@WINDIR@@notepad.exe,1=0' '@@SYSDIR@@notepad.exe=0'
}
dir=$(startonly)
mkdir -p "$WINEPREFIX/drive_c/Tasten/NurStarten"
printf 'alt\r\n' >"$WINEPREFIX/drive_c/Tasten/NurStarten/daten.dat"
# From the target page to the closing page by Enter alone, the overwrite and group questions
# answered Ja.
enter_to_closing_page() {
  wait_more "$log" "${P}Zielordner" 0 || fail "no target page"
  key Return "${P}Kopieren" "the copy page" &&
  answer "Best.*tigen" Return Ja &&
  key Return "${P}Programmgruppe" "the program group step" &&
  answer "Best.*tigen" Return Ja &&
  key Return "${P}Abschluss" "the closing page"
}
echo "== Starten alone, after an overwrite question, Enter"
start "$dir" starten-enter && {
  enter_to_closing_page &&
  opened_at_once &&
  ends_by Return
}
check "starten-enter: the file kept its new text" 'cmp -s "$dir/daten.dat" "$WINEPREFIX/drive_c/Tasten/NurStarten/daten.dat"'
e2e_session  # the programs the closing pages opened go with the session

echo "== Starten alone, every file asked about, Alt+S"
dir=$(startonly)
cp "$dir/Liesmich.txt" "$dir/daten.dat" "$dir/hilfe.dat" "$WINEPREFIX/drive_c/Tasten/NurStarten/" 2>/dev/null ||
  { mkdir -p "$WINEPREFIX/drive_c/Tasten/NurStarten"; cp "$dir"/*.txt "$dir"/*.dat "$WINEPREFIX/drive_c/Tasten/NurStarten/"; }
start "$dir" starten-alt && {
  wait_more "$log" "${P}Zielordner" 0 || fail "no target page"
  key Return "${P}Kopieren" "the copy page" &&
  answer "Best.*tigen" alt+n Nein &&
  answer "Best.*tigen" alt+n Nein &&
  answer "Best.*tigen" Return Ja &&
  key alt+w "${P}Programmgruppe" "the program group step" &&
  answer "Best.*tigen" alt+n Nein &&
  key alt+w "${P}Abschluss" "the closing page" &&
  opened_at_once &&
  ends_by alt+s
}
e2e_session

# ---- only Starten ends it, and what it opened at once was a batch file: its console takes the
# activation and, closing, leaves it with no window (under Wine without a window manager); a
# program without a window takes nothing
batch() {
  product Batch '' '[ProgGruppe]' 'Name=@@PROGRAMS@@Tasten Batch' '' '[Dateien]' 'Liesmich.txt=' \
    'start.bat=' '' '[Starten]' "$@"
}
# The batch file ran (its mark is there) and its console window has gone.
batch_ran() {
  local mark="$WINEPREFIX/drive_c/Tasten/Batch/gelaufen.txt"
  wait_for 60 "the batch file's mark" test -f "$mark" || { fail "the batch file marked ,1 did not run"; return 1; }
  wait_for 30 "the batch file's console to close" window_closed_named 'start\.bat' ||
    { fail "the batch file's console stayed"; return 1; }
  echo "ok   $walk: the batch file marked ,1 ran and its console closed"
}
window_closed_named() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
batch_walk() {  # $1 walk, $2 the key that ends it, rest: the lines of [Starten]
  local name=$1 key=$2
  shift 2
  dir=$(batch "$@")
  printf '@echo off\r\necho gelaufen > "%%~dp0gelaufen.txt"\r\n' >"$dir/start.bat"
  mkdir -p "$WINEPREFIX/drive_c/Tasten/Batch"
  printf 'alt\r\n' >"$WINEPREFIX/drive_c/Tasten/Batch/Liesmich.txt"
  start "$dir" "$name" && {
    enter_to_closing_page &&
    batch_ran &&
    ends_by "$key"
  }
  rm -rf "$(host "$(folder Programs)\\Tasten Batch")"
}
echo "== Starten alone after a batch file opened at once, Enter"
batch_walk batch-enter Return '@@INSTDIR@@start.bat,1=0'
echo "== the same with a program without a window besides, Alt+S"
batch_walk batch-alt alt+s '@@INSTDIR@@start.bat,1=0' '@@SYSDIR@@rundll32.exe,1=0'

# ---- no [Starten]: Beenden alone; the group question answered no
dir=$(product OhneStarten 'Auswahl=1' '' '[ProgGruppe]' 'Name=@@PROGRAMS@@Tasten Ohne' '' '[Auswahl]' 'Hilfe=1' \
  'Extras=0' '' '[Dateien]' 'Liesmich.txt=' 'Hilfe#hilfe.dat=' 'Extras#daten.dat=')
echo "== without Starten, the group declined"
start "$dir" ohne && {
  wait_more "$log" "${P}Zielordner" 0 || fail "no target page"
  key alt+w "${P}Module" "the module page" &&
  key Return "${P}Kopieren" "the copy page" &&
  key Return "${P}Programmgruppe" "the program group page" &&
  answer "Best.*tigen" alt+n Nein &&
  key Return "${P}Abschluss" "the closing page" &&
  ends_by alt+b
}
check "ohne: no group made" '[ ! -e "$(host "$(folder Programs)\\Tasten Ohne")" ]'

echo "== the closing question by keys"
start "$dir" abbruch && {
  wait_more "$log" "${P}Zielordner" 0 || fail "no target page"
  press "$win" Escape
  answer "Best.*tigen" Escape Nein &&
  key Return "${P}Module" "the module page after Nein" &&
  press "$win" alt+a &&
  answer "Best.*tigen" Return Ja &&
  { wait_exit "$pid" 20 || fail "Ja did not end the wizard"; } && pid=
}

rm -rf "$WINEPREFIX/drive_c/Tasten"
exit $failed
