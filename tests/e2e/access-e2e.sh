#!/usr/bin/env bash
# What a screen reader reads of Setup.exe under Wine: our probe (another process) asks the
# wizard's window for its accessible object and walks its children on the information, target,
# module, copy and closing pages; every text and control the page shows must be there, by role,
# name and value. The wizard runs in test mode, walked by keys; every wait is for a transcript
# line and bounded. The probe's readings go to build/screenshots/access/.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
out=$BUILD/screenshots/access
mkdir -p "$out"
. tests/e2e/lib/access-probe.sh
start_test_wizard "$BUILD/e2e/access.log"

# The reading holds a line starting with the fields $2 (tab-separated: role, name, value).
reads() {  # $1 what, $2 fields
  want=$(printf "%b" "$2")
  check "$page: $1" 'grep -q "^$want" "$reading"'
}
tab='\t'

page=information
wait_line "$log" "Seite: Information" 30
# A reader listens from here on: what the wizard announces goes to $events.
events=$out/events.txt
wine "$probe" --events "$title" 300 >"$events.raw" 2>&1 &
listener=$!
wait_line "$events.raw" "listening" 30
read_page "$page"
reads "the product's title" "text${tab}Kassenbuch${tab}"
reads "the version" "text${tab}Version 1.0${tab}"
reads "the information text as a read-only text with its lines" "edit${tab}${tab}"
check "$page: the information text's value" 'grep -qP "^edit\t\t.*Kassenbuch" "$reading"'
reads "Ja by its caption, with its key" "button${tab}Ja${tab}${tab}"
check "$page: Ja's shortcut" 'grep -qP "^button\tJa\t\t[0-9a-f]+\tAlt\+J" "$reading"'
reads "Abbruch" "button${tab}Abbruch${tab}"
check "$page: the closing messages behind the page are not read" '! grep -q "erfolgreich\|Fehler aufgetreten" "$reading"'

page=target
send_keys "$win" alt+j
wait_line "$log" "Seite: Zielordner" 30
read_page "$page"
reads "the instruction" "text${tab}Bitte w"
check "$page: the folder field named by its instruction and valued by the folder" \
  'grep -qP "^edit\tBitte w.*Installation\tC:\\\\Program Files\\\\Muster\\\\Kassenbuch" "$reading"'
reads "Suchen" "button${tab}Suchen${tab}"
reads "Weiter, without its dots" "button${tab}Weiter${tab}"
check "$page: Weiter is the default button" 'grep -qP "^button\tWeiter\t\t[0-9a-f]*1[0-9a-f]{2}\t" "$reading"'
check "$page: nothing of the information page" '! grep -qP "^button\tJa\t" "$reading"'

page=modules
send_keys "$win" Return
wait_line "$log" "Seite: Module" 30
read_page "$page"
reads "the left list by its label" "list${tab}Nicht installieren${tab}"
reads "the right list by its label" "list${tab}Installieren${tab}"
reads "a module not chosen" "listitem${tab}Beispiele${tab}"
reads "a module chosen" "listitem${tab}Hilfe${tab}"
check "$page: the page's first input has the focus" 'grep -qP "^list\tNicht installieren\t\t[0-9a-f]*[4-7c-f]\t" "$reading"'

page=copy
send_keys "$win" Return
wait_line "$log" "Seite: Kopieren" 30
# Test mode copies a file a second: the labels name the file being copied meanwhile.
wait_line "$log" "Datei " 30
read_page "$page"
reads "the copy labels" "text${tab}"
check "$page: a file being copied is named" 'grep -qP "^text\t.*Kassenbuch\\\\" "$reading"'
check "$page: Weiter is unavailable while copying" 'grep -qP "^button\tWeiter\t\t[0-9a-f]*[1]\t" "$reading"'

# Past the copy to the program group question, answered no, to the closing page.
to_group_question
page=question
read_page "$page" "Best$(printf '\xc3\xa4')tigen"
reads "the icon's meaning" "graphic${tab}Fragesymbol${tab}"
reads "the question" "text${tab}Sollen die Verkn"
check "$page: Ja, the default button, with its key" 'grep -qP "^button\tJa\t\t[0-9a-f]*1[0-9a-f]{2}\tAlt\+J" "$reading"'
check "$page: Nein with its key" 'grep -qP "^button\tNein\t\t[0-9a-f]+\tAlt\+N" "$reading"'
to_closing_page
page=closing
read_page "$page"
reads "the closing message" "text${tab}Die Installation"
reads "Beenden" "button${tab}Beenden${tab}"
reads "Starten" "button${tab}Starten${tab}"
check "$page: no page panel is read any more" '! grep -qP "^list\t" "$reading"'

page=events
tr -d '\r' <"$events.raw" >"$events"
# The announcements a reader heard on the way: new pages' controls shown, the copy labels renamed
# file by file, the focus moving.
check "$page: the target page's controls were shown" 'grep -qP "^show\t[0-9]+\tSuchen$" "$events"'
check "$page: the information page's text was hidden" 'grep -qP "^hide\t" "$events"'
check "$page: the copy labels' names changed with the files" \
  'grep -qP "^namechange\t[0-9]+\t.*Kassenbuch\\\\" "$events"'
check "$page: the focus moved to the folder field" 'grep -qP "^focus\t[0-9]+\tBitte w" "$events"'

send_keys "$win" alt+b
check "Beenden ends the wizard" 'wait_exit $pid 20'
kill $listener 2>/dev/null
kill $pid 2>/dev/null
exit $failed
