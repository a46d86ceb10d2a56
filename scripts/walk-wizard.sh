#!/usr/bin/env bash
# Walks Setup.exe through every page of the demo product with keys, under the current X display,
# saving a screenshot of each page.  Usage: [WALK_OVERWRITES=N] [WALK_SETUP=EXE] walk-wizard.sh
# MEDIUM_DIR SHOT_DIR [Setup arguments]   (WALK_SETUP: another program than MEDIUM_DIR/Setup.exe,
# such as a bundle)
# After each key the walk waits for what the wizard states in its transcript (the /LOG= among the
# arguments, else SHOT_DIR/walk.log): the page it shows, the answer a box got. Exits non-zero,
# naming what did not come, when a page or the end does not come as expected.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
. "$here/wizard-keys.sh"
medium=$1 shots=$2; shift 2
mkdir -p "$shots"
rm -f "$shots/failure.png"
title="Muster GmbH Installation"

args=("$@") log=
for a in "$@"; do [[ $a == /LOG=* ]] && log=$(winepath -u "${a#/LOG=}" 2>/dev/null); done
if [ -z "$log" ]; then
  log=$(realpath -m "$shots/walk.log")
  args+=("/LOG=$(winepath -w "$log" 2>/dev/null)")
fi
rm -f "$log"

wine "${WALK_SETUP:-$medium/Setup.exe}" "${args[@]}" >/dev/null 2>&1 &
pid=$!
fail() {
  echo "walk: $*" >&2
  [ -f "$log" ] && tail -3 "$log" | sed 's/^/walk: the transcript ends: /' >&2
  shot "$shots/failure.png"
  end_program "$pid" "${WALK_SETUP:-$medium/Setup.exe}"
  exit 1
}

# The window, unless the transcript says the run is over already.
shown_or_ended() { visible_window "$title" || grep -qF "Ergebnis: " "$log" 2>/dev/null; }
wait_for 60 "the wizard's window" shown_or_ended || fail "the wizard window did not appear"
win=$window_id
[ -n "$win" ] || fail "the wizard ended before its window showed"
n=1
page() {  # $1 name: screenshot of the page now showing
  shot "$shots/$(printf '%02d' $n)-$1.png"; echo "  page $n: $1"; n=$((n+1))
}
# Presses the keys (the rest) until the transcript states the page $1.
to_page() {
  local name=$1
  shift
  press_until "$log" "Seite: $name" "$win" "$@" || fail "the page \"$name\" did not come"
}
# The box titled Bestätigen comes and Enter answers it "Ja", as the transcript says.
answer_yes() {
  local box before
  before=$(count_lines "$log" "Meldung .*-> Ja ")
  box=$(wait_window "^Best.*tigen$" 150) || fail "the $1 did not come"
  page "$1"
  press "$box" Return
  wait_more "$log" "Meldung .*-> Ja " "$before" || fail "Enter did not answer the $1"
  wait_gone "$box"
}

wait_line "$log" "Seite: Information" || fail "the information page did not come"
page information
to_page Zielordner alt+j                # "&Ja" leads on to the target page
page target-folder
to_page Module Return                   # "&Weiter..": the folder is created
page modules
to_page Kopieren Return                 # the copy step runs (a second per file in test mode)
# The page names the file being copied once one is in, or asks about one that is there.
copy_shown() { grep -qF "Datei " "$log" || visible_window "^Best.*tigen$"; }
wait_for 30 "a file copied or a question in $log" copy_shown || fail "the copy step did not begin"
page copying
# First WALK_OVERWRITES overwrite questions (files already there), each answered "&Ja", with no
# key for the wizard meanwhile.
for ((i = 0; i < ${WALK_OVERWRITES:-0}; i++)); do answer_yes overwrite-question; done
# "&Weiter.." is disabled until the files are in; its access key asks about the program group
# then (pressed again, it does nothing while the question is open).
to_page Programmgruppe alt+w
answer_yes group-question               # "&Ja": group and shortcuts
page program-group
to_page Abschluss alt+w                 # once the shortcuts are made; hidden on the closing page
page finish
press "$win" alt+b                      # "&Beenden" ends without a question
wait_exit "$pid" 20 || fail "the wizard did not end after Beenden"
wait "$pid"
