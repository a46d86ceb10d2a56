# Sourced after tests/e2e/lib/e2e-env.sh: the demo wizard in test mode and our accessibility probe,
# which reads its window from another process as a screen reader does.
probe=$BUILD/win64/tests/win/probe/access_probe.exe
needs "$probe"
title="Muster GmbH Installation (Testmodus!)"

# Starts the demo wizard in test mode on a machine without the product, its transcript in $1;
# sets pid (its wine) and win (its window).
start_test_wizard() {
  demo_clean
  start_logged "$1" "$medium/Setup.exe" /TEST
  wait_started "^Muster GmbH Installation" || { echo "FAIL the wizard window did not appear"; exit 1; }
}

# Reads the window titled $2 (the wizard's when not given) now into $out/$1.txt: the window and
# then each child, one a line: role, name, value, state, shortcut, description, place (left,
# top, width, height). With shots set, a screenshot goes beside it.
read_page() {
  wine "$probe" "${2:-$title}" 2>&1 | tr -d '\r' >"$out/$1.txt"
  reading=$out/$1.txt
  if [ -n "${shots:-}" ]; then shot "$out/$1.png"; fi
}

# From the copy page: Enter until the program group question comes; sets box (its window).
to_group_question() {
  box=
  for _ in $(seq 40); do
    send_keys "$win" Return
    box=$(wait_window "^Best.*tigen$" 3 2>/dev/null) && return 0
  done
  echo "no program group question after 40 presses of Enter" >&2
  return 1
}

# Answers the question no, then Enter until the closing page comes.
to_closing_page() {
  [ -n "$box" ] && send_keys "$box" alt+n
  wait_line "$log" "Meldung " 30
  press_until "$log" "Seite: Abschluss" "$win" Return
}
