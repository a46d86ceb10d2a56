#!/usr/bin/env bash
# Writes the same shortcuts with the simulated machine and with the real shell under Wine, reads
# every pair back with lnkinfo and compares target, arguments, description and working folder.
set -u
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
host_tool=$BUILD/host/tests/lnk_write
win_tool=$BUILD/win64/tests/lnk_write.exe
for tool in "$host_tool" "$win_tool"; do
  [ -f "$tool" ] || { echo "missing $tool: build both trees first"; exit 1; }
done
command -v lnkinfo >/dev/null || { echo "lnkinfo not installed (liblnk-utils)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sim" "$work/win"

"$host_tool" "$work/sim" || { echo "lnk_write failed on the simulated machine"; exit 1; }
# Wine's drive Z: is the host's root.
scripts/wine-run.sh "$win_tool" "Z:${work//\//\\}\\win" ||
  { echo "lnk_write.exe failed under Wine"; exit 1; }

# The four fields of one shortcut, one per line. An absent string reads as empty; the target
# is the local path of the link information, else the relative path, and must be there.
fields() {
  local out
  out=$(lnkinfo "$1") || { echo "lnkinfo cannot read $1" >&2; return 1; }
  awk '
    function value(line) { sub(/^[^:]*: ?/, "", line); return line }
    /^\tLocal path\t/ && !("local" in f) { f["local"] = value($0) }
    /^\tRelative path\t/ && !("rel" in f) { f["rel"] = value($0) }
    /^\tDescription\t/ && !("desc" in f) { f["desc"] = value($0) }
    /^\tWorking directory\t/ && !("dir" in f) { f["dir"] = value($0) }
    /^\tCommand line arguments\t/ && !("args" in f) { f["args"] = value($0) }
    END {
      target = ("local" in f) ? f["local"] : f["rel"]
      if (target == "") exit 3
      print "target:      " target
      print "arguments:   " f["args"]
      print "description: " f["desc"]
      print "working dir: " f["dir"]
    }' <<<"$out" || { echo "no target in $1" >&2; return 1; }
}

status=0
sim_names=$(cd "$work/sim" && ls -1 -- *.lnk)
win_names=$(cd "$work/win" && ls -1 -- *.lnk)
if [ "$sim_names" != "$win_names" ]; then
  echo "different shortcut files:"; diff <(echo "$sim_names") <(echo "$win_names")
  status=1
fi
count=0
while IFS= read -r name; do
  [ -n "$name" ] || continue
  count=$((count + 1))
  sim=$(fields "$work/sim/$name") || { status=1; continue; }
  win=$(fields "$work/win/$name") || { status=1; continue; }
  if [ "$sim" == "$win" ]; then
    echo "same: $name"; sed 's/^/    /' <<<"$sim"
  else
    echo "DIFFERENT: $name (simulated machine < > Wine)"
    diff <(echo "$sim") <(echo "$win")
    status=1
  fi
done <<<"$sim_names"
[ "$count" -eq 4 ] || { echo "expected 4 shortcuts, found $count"; status=1; }
exit $status
