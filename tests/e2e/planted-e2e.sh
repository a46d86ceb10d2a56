#!/usr/bin/env bash
# Libraries planted beside the elevated programs, as a normal user can leave them in a downloads
# folder or a folder below C:\: marked copies (each leaves a mark beside itself when it is loaded)
# under the names of the libraries such programs are known to take from their own folder. Wine
# would take its builtin ones whatever lies there, so they are forced native for our programs.
# Setup.exe from a folder medium and as a bundle, and QUIBUninstall.exe, each silently and with
# its window, started from the planted folder: none of them is loaded. A program that does not
# restrict its search first shows that the planted copies would be taken.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
pack=$BUILD/host/tools/setup-pack/setup-pack
marker=$BUILD/win64/tests/win/fixtures/marker.dll
needs "$pack" "$marker"
work=$(realpath -m "$BUILD/e2e/planted")
rm -rf "$work"; mkdir -p "$work"
victims=(msimg32 uxtheme dwmapi version cryptbase oleacc riched20 propsys winmm userenv)
bundle_name=Kassenbuch-1.0-Setup.exe
programs=(Setup.exe QUIBUninstall.exe "$bundle_name" Kassenbuch.exe)
plant_log='C:\Plant\QUIBUninstall.ini'

# Native first for these programs only (Wine's own helper programs keep their settings); the
# same as WINEDLLOVERRIDES="name=n,b" for each of them, which the shared helpers set for every run.
force_native() {
  local p v
  {
    printf 'REGEDIT4\r\n'
    for p in "${programs[@]}"; do
      printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s\\DllOverrides]\r\n' "$p"
      for v in "${victims[@]}"; do printf '"%s"="native,builtin"\r\n' "$v"; done
    done
  } >"$work/native.reg"
  wine regedit /S "$(winepath -w "$work/native.reg")" >/dev/null 2>&1
}
forced() {  # every program's overrides are there
  local p
  for p in "${programs[@]}"; do
    [ "$(regval "HKCU\\Software\\Wine\\AppDefaults\\$p\\DllOverrides" version)" = native,builtin ] || return 1
  done
}
builtin_again() {
  local p
  for p in "${programs[@]}"; do
    wine reg delete "HKCU\\Software\\Wine\\AppDefaults\\$p\\DllOverrides" /f >/dev/null 2>&1
  done
}
trap 'builtin_again; xvfb_stop' EXIT
plant() {  # $1 folder: a marked copy of each library
  local v
  mkdir -p "$1"
  for v in "${victims[@]}"; do cp "$marker" "$1/$v.dll"; done
}
# The marks in the folders given, one line each: the library and the program that loaded it.
loaded() {
  local dir f
  for dir; do
    for f in "$dir"/*.loaded; do [ -f "$f" ] && echo "${f##*/} by $(cat "$f")"; done
  done
  return 0
}
none_loaded() {  # folders; names what was loaded
  local marks
  marks=$(loaded "$@")
  [ -z "$marks" ] || { echo "$marks"; return 1; }
}
marked() { [ -n "$(loaded "$1")" ]; }
unmark() { rm -f "$1"/*.loaded; }  # $1 folder: its marks of an earlier case gone
# Runs a program of a planted folder silently from that folder (the current folder is searched
# too, where the search is not restricted); the exit code in $rc.
silent() {  # $1 folder, $2 program, rest: arguments
  local dir=$1 exe=$2; shift 2
  # The uninstaller keeps no transcript.
  [ "$exe" = QUIBUninstall.exe ] || set -- "$@" "/LOG=$(winepath -w "$work/${exe%.exe}.log")"
  unmark "$dir"
  (cd "$dir" && exec timeout 120 wine "$exe" /SILENT "$@" >"$work/${exe%.exe}.out" 2>&1 </dev/null)
  rc=$?
}
# The uninstaller of a planted folder with its window: the question and the closing message
# answered with Enter; the exit code in $rc.
uninstall_with_window() {  # $1 folder
  local pid box
  unmark "$1"
  (cd "$1" && exec wine QUIBUninstall.exe "$plant_log" >/dev/null 2>&1 </dev/null) &
  pid=$!
  box=$(wait_window "^Best.*tigen$" 150) && press "$box" Return
  box=$(wait_window "^Information$" 150) && press "$box" Return
  if wait_exit "$pid" 30; then wait "$pid"; rc=$?; else end_program "$pid" QUIBUninstall.exe; rc=-1; fi
}
# Walks the wizard of a planted folder with its window; the exit code of the walk in $rc.
walk() {  # $1 folder, $2 the program to start
  demo_clean
  unmark "$1"
  (cd "$1" && WALK_SETUP=$2 "$OLDPWD/scripts/walk-wizard.sh" "$1" "$work/shots-${2##*/}" \
     "/LOG=$(winepath -w "$work/walk-${2##*/}.log")" >/dev/null)
  rc=$?
}
remove_demo() {  # the walked product, removed with its entry's silent command
  local quiet
  quiet=$(regval "$removal" QuietUninstallString)
  [ -n "$quiet" ] && eval "timeout 120 wine $quiet" >/dev/null 2>&1
}

demo_clean
rm -rf "$WINEPREFIX/drive_c/Plant"
force_native
check "the planted names are forced native for our programs" forced

echo "== a program that does not restrict its search takes them"
plant "$work/control"
cp "$program" "$work/control/"
(cd "$work/control" && exec wine Kassenbuch.exe >/dev/null 2>&1 </dev/null) &
pid=$!
wait_for 30 "a mark in $work/control" marked "$work/control"
check "the demo program loads a planted library from its folder" \
  'loaded "$work/control" | grep -q "^version.dll.loaded by .*Kassenbuch.exe"'
end_program "$pid" Kassenbuch.exe

echo "== Setup.exe from a folder medium, and the uninstaller beside them"
plant "$work/medium"
cp -r "$medium"/. "$work/medium/"
plant "$work/uninstaller"
cp "$BUILD/win64/src/uninstall/QUIBUninstall.exe" "$work/uninstaller/"
silent "$work/medium" Setup.exe '/DIR=C:\Plant'
check "silently: installed (0), none loaded" '[ $rc -eq 0 ] && none_loaded "$work/medium"'
uninstall_with_window "$work/uninstaller"
check "the uninstaller with its window: removed (0), none loaded" \
  '[ $rc -eq 0 ] && [ ! -e "$WINEPREFIX/drive_c/Plant" ] && none_loaded "$work/uninstaller"'
walk "$work/medium" "$work/medium/Setup.exe"
check "with its window, walked by keys: installed (0), none loaded" \
  '[ $rc -eq 0 ] && none_loaded "$work/medium"'
remove_demo

echo "== the bundle, and the uninstaller beside them"
plant "$work/bundle"
"$pack" --bundle -q "$medium" -o "$work/bundle/$bundle_name" || echo "FAIL setup-pack could not bundle"
silent "$work/bundle" "$bundle_name" '/DIR=C:\Plant'
check "silently: installed (0), none loaded" '[ $rc -eq 0 ] && none_loaded "$work/bundle"'
silent "$work/uninstaller" QUIBUninstall.exe "$plant_log"
check "the uninstaller silently: removed (0), none loaded" \
  '[ $rc -eq 0 ] && [ ! -e "$WINEPREFIX/drive_c/Plant" ] && none_loaded "$work/uninstaller"'
walk "$work/bundle" "$work/bundle/$bundle_name"
check "with its window, walked by keys: installed (0), none loaded" \
  '[ $rc -eq 0 ] && none_loaded "$work/bundle"'
remove_demo

demo_clean
exit $failed
