#!/usr/bin/env bash
# The demo: runs machine-info from dist/ under Wine on the demo product's Setup.ini and prints
# the machine's folders and the script's target folder and program group as Setup will see them.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/wine-env.sh
wine_prefix_ready

exe=dist/machine-info.exe
[ -f "$exe" ] || { echo "demo: $exe is missing; run 'make dist' first" >&2; exit 1; }
script=$(winepath -w examples/demo/Setup.ini 2>/dev/null)

echo "machine-info on $script (Wine prefix $WINEPREFIX)"
scripts/wine-run.sh "$exe" "$script" | tr -d '\r'
