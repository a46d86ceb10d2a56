#!/usr/bin/env bash
# Fetches and unpacks a Debian source package (checked by apt against the archive's signed index)
# into a folder of the build tree, once: a second call finds it there. The machine's apt
# configuration is not touched; the index and the download stay in that folder.
# Usage: fetch-debian-source.sh PACKAGE DEST  (prints the unpacked source folder)
set -euo pipefail
pkg=$1
dest=$2
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
found=$(find "$dest" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" -print -quit 2>/dev/null || true)
if [ -z "$found" ]; then
  here=$(cd "$(dirname "$0")" && pwd)
  mkdir -p "$dest/apt/lists/partial" "$dest/apt/cache/archives/partial"
  opts=(-o "Dir::Etc::SourceList=$here/sources/debian-src.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$dest/apt/lists" -o "Dir::Cache=$dest/apt/cache"
        -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" -q update >"$dest/apt/update.log" 2>&1
  (cd "$dest" && apt-get "${opts[@]}" -q source "$pkg" >"$dest/apt/source.log" 2>&1)
  found=$(find "$dest" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" -print -quit)
fi
[ -n "$found" ] || { echo "fetch-debian-source: no source of $pkg in $dest" >&2; exit 1; }
echo "$found"
