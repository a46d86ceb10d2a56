# Sourced by the end-to-end scripts, from the repository's root: Wine with its prefix ready, a
# private Xvfb (ended with the script) and a Wine session of its own on it, the shared helpers of
# scripts/wizard-keys.sh (check, the waits, keys), and what the demo product's scripts share: its
# medium, its places and a machine without it.
. scripts/wine-env.sh
. scripts/xvfb.sh
. scripts/wizard-keys.sh
BUILD=${BUILD:-build}
exe=$BUILD/win64/src/wizard/Setup.exe
needs "$exe"
wine_prefix_ready
xvfb_start || exit 1
trap xvfb_stop EXIT
# A session of our own on this display, started before any timing, with its desktop process up:
# otherwise the script's first wizard waits while Wine starts it (asking Setup.exe for its help
# text needs the desktop and shows nothing).
desktop_up() { [ -n "$(prefix_processes 'explorer.exe /desktop')" ]; }
e2e_session() {
  wine_new_session
  wine "$exe" /SILENT '/?' >/dev/null 2>&1 </dev/null
  wait_for 30 "Wine's desktop process" desktop_up
}
e2e_session

host() { winepath -u "$1" 2>/dev/null; }
reg_data() {
  if [ -n "$2" ]; then wine reg query "$1" /v "$2"; else wine reg query "$1" /ve; fi 2>/dev/null |
    tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'
}
regval() {  # $1 key, $2 value name or empty for the default: the data as reg prints it
  local data
  data=$(reg_data "$1" "$2")
  # A fresh-clone run once read nothing for a value that was there (as a snapshot once exported
  # nothing): an empty answer is asked for once more.
  [ -n "$data" ] || data=$(reg_data "$1" "$2")
  printf '%s\n' "$data"
}
lnk() {  # $1 shortcut (Windows path), $2 field of lnkinfo
  lnkinfo "$(host "$1")" 2>/dev/null | sed -n "s/^[[:space:]]*$2[[:space:]]*: //p"
}
folder() {  # a user shell folder as Windows path
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'
}

# The demo product: its medium with the built uninstaller, and where it goes.
medium=$BUILD/e2e/medium
program=$BUILD/win64/examples/demo/app/Kassenbuch.exe
scripts/make-medium.sh "$exe" "$program" "$medium" "$BUILD/win64/src/uninstall/QUIBUninstall.exe" || exit 1
target="$WINEPREFIX/drive_c/Program Files/Muster/Kassenbuch"
inst='C:\Program Files\Muster\Kassenbuch\'
removal='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Kassenbuch'
group="$(folder Programs)"'\Muster Kassenbuch\'
desktop="$(folder Desktop)"'\'

# A machine without the demo product, with an older association of its extension.
demo_clean() {
  rm -rf "$WINEPREFIX/drive_c/Program Files/Muster" "$(host "$group")" "$(host "${desktop}Kassenbuch.lnk")" \
    "$WINEPREFIX/drive_c/windows/QUIBUninstall.exe"
  local key
  # Records of logs that earlier runs left go too: a removal drops its log's record.
  for key in 'HKCR\.kbd' 'HKCR\Muster.Kassenbuch' 'HKCR\Alt.Kassenbuch' "$removal" 'HKLM\Software\quib'; do
    wine reg delete "$key" /f >/dev/null 2>&1
  done
  wine reg add 'HKCR\.kbd' /ve /d Alt.Kassenbuch /f >/dev/null 2>&1
  wine reg add 'HKCR\Alt.Kassenbuch' /ve /d 'Altes Kassenbuch' /f >/dev/null 2>&1
  wine reg add 'HKCR\Alt.Kassenbuch\shell\open\command' /ve /d 'C:\Alt\kb.exe %1' /f >/dev/null 2>&1
}

# The prefix's folders, and files with size and checksum, below drive_c (but for Wine's own temp
# folders), then the registry keys an installation touches, exported by regedit: the log's
# record below HKLM\Software\quib among them.
snapshot() {  # $1 output file (its name + .sizes and .reg are scratch files)
  local out key
  out=$(realpath -m "$1")
  wineserver -w
  (
    cd "$WINEPREFIX/drive_c" || exit 1
    noise=(-path ./windows/temp -o -path './users/*/Temp' -o -path './users/*/AppData/Local/Temp')
    find . \( "${noise[@]}" \) -prune -o -type d -printf 'dir  %p\n' | sort
    find . \( "${noise[@]}" \) -prune -o -type l -printf 'link %p -> %l\n' | sort
    find . \( "${noise[@]}" \) -prune -o -type f -printf 'file %p %s\n' | sort >"$out.sizes"
    find . \( "${noise[@]}" \) -prune -o -type f -print0 | sort -z | xargs -0 md5sum | cut -c1-32 |
      paste -d' ' "$out.sizes" -
  ) >"$out"
  for key in 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKEY_CLASSES_ROOT\.kbd' 'HKEY_CLASSES_ROOT\Alt.Kassenbuch' 'HKEY_CLASSES_ROOT\Muster.Kassenbuch' \
    'HKEY_LOCAL_MACHINE\Software\quib'; do
    rm -f "$out.reg"
    wine regedit /E "$(winepath -w "$out.reg")" "$key" >/dev/null 2>&1
    # The first export after the session ended once wrote nothing for a key that was there: a
    # key that exists is exported again, and one that still will not export says so.
    if [ ! -f "$out.reg" ] && wine reg query "$key" >/dev/null 2>&1; then
      wine regedit /E "$(winepath -w "$out.reg")" "$key" >/dev/null 2>&1
      [ -f "$out.reg" ] || echo "reg  (not exported) $key" >>"$out"
    fi
    [ -f "$out.reg" ] && iconv -f UTF-16 -t UTF-8 "$out.reg" | tr -d '\r' |
      sed -e '/^Windows Registry Editor/d' -e '/^$/d' -e 's/^/reg  /' >>"$out"
  done
  rm -f "$out.sizes" "$out.reg"
}
# Silent runs of a script that keeps its files in $work ($wwork as Windows path).
run() {  # $1 name, $2 medium, rest: arguments; the exit code in $rc, the transcript $work/$1.log
  local name=$1 setup=$2/Setup.exe; shift 2
  timeout 120 wine "$setup" "$@" "/LOG=$wwork\\$name.log" >"$work/$name.out" 2>&1 </dev/null
  rc=$?
}
has() { grep -qF -- "$2" "$work/$1.log"; }
remove() {  # $1 the entry's key: its silent command as the software list runs it; exit code in $rc
  local quiet
  quiet=$(regval "$1" QuietUninstallString)
  rc=-1
  [ -n "$quiet" ] && { eval "timeout 120 wine $quiet" >/dev/null 2>&1 </dev/null; rc=$?; }
}
listed() {  # the software list of Wine holds the entry named $1
  wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -qF -- "|||$1"
}

# The lines that differ between two snapshots, but for those of the files given.
changes() {  # $1 $2 snapshots, rest: paths whose lines may differ
  local a=$1 b=$2; shift 2
  local keep=() p
  for p in "$@"; do keep+=(-e "^[<>] file $p "); done
  diff "$a" "$b" | grep '^[<>]' | { if [ ${#keep[@]} -gt 0 ]; then grep -v "${keep[@]}"; else cat; fi; }
}
