#!/usr/bin/env bash
# The function library's view of a real (Wine) machine: folders from the system, the registry
# and the shell, and the demo script's values expanded.
set -eu
cd "$(dirname "$0")/../.."
. scripts/wine-env.sh
wine_prefix_ready
out=$(scripts/wine-run.sh "${BUILD:-build}/win64/tools/machine-info/machine-info.exe" \
      "$(winepath -w examples/demo/Setup.ini 2>/dev/null)" | tr -d '\r')
echo "$out"
expect() { grep -qiF -- "$1" <<<"$out" || { echo "missing: $1"; exit 1; }; }
expect 'Windows folder:              C:\windows\'
expect 'System folder:               C:\windows\system32\'
expect 'Program files folder:        C:\Program Files\'
expect 'Common Startmenu:            C:\ProgramData\Microsoft\Windows\Start Menu\'
expect '[ProgInfos] ZielVerz:        C:\Program Files\Muster\Kassenbuch'
expect '\Start Menu\Programs\Muster Kassenbuch'
