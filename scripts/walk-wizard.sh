#!/usr/bin/env bash
# Walks Setup.exe through every page of the demo product with keys, under the current X display,
# saving a screenshot of each page.  Usage: [WALK_OVERWRITES=N] [WALK_SETUP=EXE] walk-wizard.sh
# MEDIUM_DIR SHOT_DIR [Setup arguments]   (WALK_SETUP: another program than MEDIUM_DIR/Setup.exe,
# such as a bundle)
# Exits non-zero when a page or the end does not come as expected.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
. "$here/wizard-keys.sh"
medium=$1 shots=$2; shift 2
mkdir -p "$shots"
title="Muster GmbH Installation"

wine "${WALK_SETUP:-$medium/Setup.exe}" "$@" >/dev/null 2>&1 &
pid=$!
fail() { echo "walk: $*" >&2; shot "$shots/failure.png"; kill "$pid" 2>/dev/null; exit 1; }

win=$(wait_window "$title") || fail "the wizard window did not appear"
n=1
page() {  # $1 name: screenshot of the page now showing
  shot "$shots/$(printf '%02d' $n)-$1.png"; echo "  page $n: $1"; n=$((n+1))
}

page information
send_keys "$win" alt+j                   # "&Ja" leads on to the target page
page target-folder
send_keys "$win" Return                  # "&Weiter..": the folder is created
page modules
send_keys "$win" Return                  # the copy step runs (a second per file in test mode)
page copying
# First WALK_OVERWRITES overwrite questions (files already there), each answered "&Ja", with no
# key for the wizard meanwhile.
overwrites=${WALK_OVERWRITES:-0} next=Return
while [ "$overwrites" -gt 0 ]; do
  box=$(wait_window "^Best.*tigen$" 150) || fail "the overwrite question did not come"
  page overwrite-question
  send_keys "$box" Return
  wait_gone "$box"
  overwrites=$((overwrites-1))
  # The box leaves no control of the wizard focused (its forward button was disabled while it
  # copied), so Enter does nothing: the access key of "&Weiter..", once the copying is done.
  sleep 3
  next=alt+w
done
# "&Weiter.." is disabled until the files are in; then it asks about the program group.
box=
for _ in $(seq 40); do
  send_keys "$win" $next
  box=$(wait_window "^Best.*tigen$" 10) && break
done
[ -n "$box" ] || fail "the program group question did not come"
page group-question
send_keys "$box" Return                  # "&Ja": group and shortcuts
wait_gone "$box"
sleep 1.5                                # the step's closing pause
page program-group
send_keys "$win" Return
page finish
send_keys "$win" alt+b                   # "&Beenden" ends without a question
wait_exit "$pid" 20 || fail "the wizard did not end after Beenden"
wait "$pid"
