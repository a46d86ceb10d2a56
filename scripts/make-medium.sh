#!/usr/bin/env bash
# Lays out the demo product's medium: Setup.exe, its script and the product's files, with the
# program packed as a zlib stream (pigz -z) under the name the script gives it.
# The uninstaller is the built QUIBUninstall.exe when given (else the placeholder of the example).
# Usage: make-medium.sh SETUP_EXE KASSENBUCH_EXE OUTDIR [UNINSTALLER_EXE]
set -euo pipefail
setup=$1 program=$2 out=$3 uninstaller=${4:-}
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out"; mkdir -p "$out"
cp "$setup" "$out/Setup.exe"
(cd "$here/examples/demo" && tar cf - --exclude=app --exclude=make-logo.py .) | (cd "$out" && tar xf -)
pigz -z -11 -c "$program" >"$out/Kassenbuch.exe_"
[ -z "$uninstaller" ] || cp "$uninstaller" "$out/QUIBUninstall.exe"
