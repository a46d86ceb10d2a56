#!/usr/bin/env bash
# Runs one Windows program under Wine with the suite's prefix; passes its exit code on.
set -u
. "$(dirname "$0")/wine-env.sh"
wine_prefix_ready
exec wine "$@"
