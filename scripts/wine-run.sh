#!/usr/bin/env bash
# Runs one Windows program under Wine with the suite's prefix; passes its exit code on.
# The output goes through a file: Wine's helper processes (services, the desktop) outlive the
# program and inherit its descriptors, and would otherwise hold a caller's pipe open for ever.
set -u
. "$(dirname "$0")/wine-env.sh"
wine_prefix_ready
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
exit $rc
