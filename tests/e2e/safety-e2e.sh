#!/usr/bin/env bash
# Installs that stay removable and the refusals that keep a machine safe, under Wine, unattended:
# an install updated twice and removed with the removal entry's silent command, installs killed
# while copying, links below the target folder, forged and unrecorded uninstall logs, the folders,
# switches and scripts that Setup.exe refuses, a file in use, and a full disk (as root only).
# Each removal is compared with a snapshot of the machine taken before the install.
set -u
cd "$(dirname "$0")/../.."
. tests/e2e/lib/e2e-env.sh
work=$(realpath -m "$BUILD/e2e/safety")
rm -rf "$work"; mkdir -p "$work"
wwork=$(winepath -w "$work")
drive=$WINEPREFIX/drive_c
kasse=$drive/Kasse
klog='C:\Kasse\QUIBUninstall.ini'
record='HKLM\Software\quib\QUIBUninstall\Protokolle'
uninstaller='C:\windows\QUIBUninstall.exe'
shared=./windows/QUIBUninstall.exe
# A medium of our own: another script may lay out the shared one anew meanwhile.
demo_medium=$work/medium
cp -r "$medium" "$demo_medium"
built_program=$(realpath "$program")

# Setup.exe of a medium, started from $work (so a relative folder would land there); the exit
# code in $rc, the transcript in $work/$1.log unless the arguments name one.
run() {  # $1 name, $2 medium folder, rest: arguments
  local name=$1 setup=$2/Setup.exe log=(); shift 2
  [[ " $* " == *" /LOG="* ]] || log=("/LOG=$wwork\\$name.log")
  (cd "$work" && exec timeout 120 wine "$setup" "$@" "${log[@]}" >"$work/$name.out" 2>&1 </dev/null)
  rc=$?
}
has() { grep -qF -- "$2" "$work/$1.log"; }
# The removal entry's silent command, as Windows runs it from a command line; exit code in $rc.
remove() {  # $1 the entry's key
  local quiet
  quiet=$(regval "$1" QuietUninstallString)
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$quiet" >"$work/remove.cmd"
  rc=-1
  [ -n "$quiet" ] && { timeout 120 wine cmd /c "$wwork\\remove.cmd" >/dev/null 2>&1 </dev/null; rc=$?; }
}
# The record's newest version is the log as it is on disk.
vouched() {  # $1 log (Windows path)
  local data file
  data=$(regval "$record" "$1")
  file=$(host "$1")
  [ -n "$data" ] && [ -f "$file" ] &&
    [ "${data##*;}" = "$(stat -c %s "$file"):$(sha256sum "$file" | cut -c1-64)" ]
}
log_has() {  # $1 log (host path), $2 line
  tr -d '\r' <"$1" | grep -qxF -- "$2"
}
stop_killed() {  # the stopped install, if any, killed (as a crash would end it) and gone
  [ -n "${setup_pid:-}" ] || return 0
  end_program "$setup_pid" "$big/Setup.exe" KILL; setup_pid=
}
disk_off() {  # the full disk's drive and mount gone
  [ -n "${disk:-}" ] || return 0
  rm -f "$WINEPREFIX/dosdevices/t:"
  umount "$disk" 2>/dev/null; rmdir "$disk" 2>/dev/null; disk=
}
trap 'stop_killed; disk_off; xvfb_stop' EXIT
clean() {  # no product of this script on the machine
  stop_killed
  rm -rf "$kasse" "$drive/Andere" "$drive/Gross" "$drive/Nachbar" "$drive/Verweis" "$drive/Ziel" \
    "$(host "${desktop}Anderes.lnk")"
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Grossbuch' /f >/dev/null 2>&1
  demo_clean
}

clean
snapshot "$work/before"

echo "== an install updated twice goes without a trace"
medium11=$work/medium11
cp -r "$demo_medium" "$medium11"
sed -i 's/^Version=1\.0/Version=1.1/' "$medium11/Setup.ini"
run first "$demo_medium" /SILENT '/DIR=C:\Kasse' /MODULES=Hilfe,Beispiele
check "first install (0); the record vouches for its log" '[ $rc -eq 0 ] && vouched "$klog"'
run again "$demo_medium" /SILENT '/DIR=C:\Kasse'
check "the same version again over it (0), without the examples module" \
  '[ $rc -eq 0 ] && has again "existierende Version 1.0" && ! has again "Beispielbuch 2024.kbd:"'
run update "$medium11" /SILENT '/DIR=C:\Kasse'
check "version 1.1 over it (0)" '[ $rc -eq 0 ] && [ "$(regval "$removal" DisplayVersion)" = 1.1 ] && vouched "$klog"'
check "the log still marks what the first install made, the examples module too" \
  'log_has "$kasse/QUIBUninstall.ini" "C:\Kasse\Kassenbuch.exe=0" &&
   log_has "$kasse/QUIBUninstall.ini" "C:\Kasse\Beispiele\Beispielbuch 2024.kbd=0" &&
   log_has "$kasse/QUIBUninstall.ini" "C:\Kasse\=0"'
remove "$removal"
check "removal with the entry's silent command (0)" '[ $rc -eq 0 ]'
snapshot "$work/removed"
check "the machine as before but for the shared uninstaller, the record gone" \
  '[ -z "$(changes "$work/before" "$work/removed" "$shared")" ] &&
   ! wine reg query "HKLM\\Software\\quib" >/dev/null 2>&1'

echo "== installs killed while copying"
big=$work/big
mkdir -p "$big"
cp "$exe" "$BUILD/win64/src/uninstall/QUIBUninstall.exe" "$big/"
head -c 300M /dev/urandom | split -b 1M -d -a 3 --additional-suffix=.bin - "$big/d"
{
  printf '[ProgInfos]\r\nFirma=Muster GmbH\r\nName=Grossbuch\r\nVersion=1.0\r\nZielVerz=C:\\Gross\r\n'
  printf 'Uninstaller=QUIBUninstall.exe\r\n\r\n[Registry]\r\nSoftwareKey=Muster Grossbuch\r\n\r\n[Dateien]\r\n'
  for f in "$big"/d*.bin; do printf '%s=\r\n' "${f##*/}"; done
} >"$big/Setup.ini"
glog='C:\Gross\QUIBUninstall.ini'
gentry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Muster Grossbuch'
# The big install's transcript $1 names three installed files, or the run has ended.
copied_or_ended() { more_lines "$1" '^[0-9: -]*Datei ' 2 || process_ended "$setup_pid"; }
# Starts the big install in the background and waits until its transcript names three installed
# files (up to 60 s, while the run lasts).
start_copying() {  # $1 name
  rm -f "$work/$1.log"
  (cd "$work" && exec wine "$big/Setup.exe" /SILENT "/LOG=$wwork\\$1.log" >/dev/null 2>&1 </dev/null) &
  setup_pid=$!
  wait_for 60 "three \"Datei\" lines in $work/$1.log" copied_or_ended "$work/$1.log"
  if process_ended "$setup_pid"; then echo "the run ended before its transcript named three files"; fi
}
# Stops the big install once it has installed a few files; the stopped run holds the install's
# lock.
start_and_stop() {  # $1 name
  start_copying "$1"
  kill -STOP "$setup_pid" 2>/dev/null
}
# Every file the killed run's transcript reports as installed, and every file it left (a
# half-written one too), is a "0" entry of its log.
logged_all() {  # $1 name
  local f n=0
  while IFS= read -r f; do
    log_has "$drive/Gross/QUIBUninstall.ini" "$f=0" || { echo "not in the log: $f"; return 1; }
    n=$((n+1))
  done < <(tr -d '\r' <"$work/$1.log" | sed -n 's/^[0-9: -]*Datei .* -> \(.*\): 0$/\1/p'
           find "$drive/Gross" -type f ! -name QUIBUninstall.ini -printf 'C:\\Gross\\%f\n')
  [ $n -ge 6 ]
}

start_and_stop kill1
run locked "$big" /SILENT
check "a second install of the product into the folder meanwhile is refused (2)" \
  '[ $rc -eq 2 ] && has locked "wird gerade von einer anderen Installation in \"C:\Gross\\\""'
stop_killed
check "the killed run did not finish, its log names every file it installed or left" \
  '! has kill1 "Ergebnis:" && logged_all kill1'
timeout 120 wine "$uninstaller" /SILENT "$glog" >/dev/null 2>&1 </dev/null; rc=$?
snapshot "$work/killed-removed"
check "the killed install removed with its log (0): the machine as before" \
  '[ $rc -eq 0 ] && [ -z "$(changes "$work/removed" "$work/killed-removed")" ]'

start_and_stop kill2
stop_killed
check "killed again: its log names every file it installed or left" 'logged_all kill2'
run full "$big" /SILENT
check "Setup again installs it all (0), no new file half-written left" \
  '[ $rc -eq 0 ] && [ "$(find "$drive/Gross" -name "*.~new" | wc -l)" -eq 0 ] &&
   [ "$(grep -c "^C:.Gross.d[0-9]*\.bin=0" "$drive/Gross/QUIBUninstall.ini")" -eq 300 ]'
remove "$gentry"
snapshot "$work/full-removed"
check "removed with the entry (0): the machine as before" \
  '[ $rc -eq 0 ] && [ -z "$(changes "$work/removed" "$work/full-removed")" ]'
# A kill right after a file is moved into place, before the log names it: the run is stopped
# while a new file is being written (seen as its ".~new" beside the target), and that file is
# moved as the run would have done a moment later.
start_while_writing() {  # $1 name
  # A few files in first, as in the kills above; then looked at without a pause: a file of 1 MB
  # is written in a few milliseconds.
  start_copying "$1"
  local until=$((SECONDS + 60))
  # A program file's, never the log's own new file while it is saved. The run may have moved it
  # into place between the look and the stop: then it goes on, and the next one is waited for.
  while [ $SECONDS -lt $until ] && kill -0 "$setup_pid" 2>/dev/null; do
    compgen -G "$drive/Gross/d*.bin.~new" >/dev/null || continue
    kill -STOP "$setup_pid"
    compgen -G "$drive/Gross/d*.bin.~new" >/dev/null && return 0
    kill -CONT "$setup_pid"
  done
  echo "no new file was seen within 60 s while the run wrote"
}
start_while_writing kill3
stop_killed
half=$(find "$drive/Gross" -name 'd*.bin.~new' | head -1)
[ -n "$half" ] && mv "$half" "${half%.~new}"
run full3 "$big" /SILENT
check "killed after a move, Setup again (0) still marks every file as made by the product" \
  '[ -n "$half" ] && [ $rc -eq 0 ] &&
   [ "$(grep -c "^C:.Gross.d[0-9]*\.bin=0" "$drive/Gross/QUIBUninstall.ini")" -eq 300 ] ||
   { echo "new file moved: ${half:-none}; exit code $rc; entries not made by the product:";
     grep "^C:.Gross.d" "$drive/Gross/QUIBUninstall.ini" | grep -v "=0" | head; false; }'
remove "$gentry"
check "and removed with the entry (0), the folder gone" \
  '[ $rc -eq 0 ] && [ ! -e "$drive/Gross" ] || { echo "exit code $rc; left:"; ls -la "$drive/Gross" | head; false; }'
rm -rf "$big" "$drive/Gross"
for key in "$gentry" 'HKLM\Software\quib'; do wine reg delete "$key" /f >/dev/null 2>&1; done

echo "== refused folders, switches and scripts change nothing"
mkdir -p "$drive/Ziel"
ln -s "$drive/Ziel" "$drive/Verweis"
# name | the switch after /SILENT | what the transcript says
refusals=(
  'a drive root|/DIR=C:\|Laufwerk, ein Ordner von Windows'
  'the Windows folder|/DIR=C:\windows|Laufwerk, ein Ordner von Windows'
  'the users folder|/DIR=C:\users|Laufwerk, ein Ordner von Windows'
  'the program files|/DIR=C:\Program Files|Laufwerk, ein Ordner von Windows'
  'a .. part|/DIR=C:\Kasse\..\Other|kein vollständiger Pfad'
  'a relative folder|/DIR=Kasse|kein vollständiger Pfad'
  'a link|/DIR=C:\Verweis|Verknüpfung (Link)'
  'test mode not first|/TEST|/TEST muss das erste Argument sein'
)
i=0
for row in "${refusals[@]}"; do
  IFS='|' read -r name switch says <<<"$row"
  i=$((i+1))
  run "refused$i" "$demo_medium" /SILENT "$switch"
  check "$name: refused (4)" '[ $rc -eq 4 ] && has "refused$i" "$says" && has "refused$i" "Ergebnis: 4"'
done
# Scripts that are not there to be read: exit code 3. (Folders outside the code page are no
# longer refused; unicode-e2e installs from and into them.)
for kind in empty binary; do mkdir -p "$work/$kind"; cp "$exe" "$work/$kind/"; done
: >"$work/empty/Setup.ini"
cp "$built_program" "$work/binary/Setup.ini"
# name | medium | transcript (a name the code page holds) | what the transcript says
unreadable=(
  'an empty script|empty|empty|keinen Abschnitt'
  'a binary script|binary|binary|keinen Abschnitt'
)
for row in "${unreadable[@]}"; do
  IFS="|" read -r name folder kind says <<<"$row"
  run "script-$kind" "$work/$folder" /SILENT
  check "$name: unreadable (3)" '[ $rc -eq 3 ] && has "script-$kind" "$says"'
done
rm -f "$drive/Verweis"; rmdir "$drive/Ziel"
snapshot "$work/refused"
check "nothing made: the machine as before, no folder in the starting folder" \
  '[ -z "$(changes "$work/removed" "$work/refused")" ] && [ ! -e "$work/Kasse" ]'

echo "== a transcript that would take the uninstall log's place"
run first "$demo_medium" /SILENT '/DIR=C:\Kasse'
cp "$kasse/QUIBUninstall.ini" "$work/kasse.ini"
for log in 'C:\Kasse\QUIBUninstall.ini' 'c:\kasse\quibuninstall.ini'; do
  run logswitch "$demo_medium" /SILENT '/DIR=C:\Kasse' "/LOG=$log"
  check "/LOG=$log: refused (4), the installed product's log unchanged" \
    '[ $rc -eq 4 ] && cmp -s "$work/kasse.ini" "$kasse/QUIBUninstall.ini"'
done
remove "$removal"
check "the product still removed with its entry (0)" '[ $rc -eq 0 ] && [ ! -e "$kasse" ]'
clean

echo "== links below the target folder"
mkdir -p "$drive/Andere"
printf 'Hilfe eines anderen Programms\r\n' >"$drive/Andere/Kassenbuch.hlp"
cp "$drive/Andere/Kassenbuch.hlp" "$work/other.hlp"
run first "$demo_medium" /SILENT '/DIR=C:\Kasse'
rm -rf "$kasse/Hilfe" && ln -s "$drive/Andere" "$kasse/Hilfe"
remove "$removal"
check "the uninstaller skips the entry under the link (1)" \
  '[ $rc -eq 1 ] && [ ! -e "$kasse/Kassenbuch.exe" ] && [ ! -e "$kasse/Liesmich.txt" ]'
check "the other folder's file of the same name stays" 'cmp -s "$work/other.hlp" "$drive/Andere/Kassenbuch.hlp"'
clean
mkdir -p "$kasse" "$drive/Andere"
cp "$work/other.hlp" "$drive/Andere/Kassenbuch.hlp"
ln -s "$drive/Andere" "$kasse/Hilfe"
run linked "$demo_medium" /SILENT '/DIR=C:\Kasse'
check "the installer writes no file below the link (1, that file -2)" \
  '[ $rc -eq 1 ] && has linked "-> C:\Kasse\Hilfe\Kassenbuch.hlp: -2" && has linked "-> C:\Kasse\Liesmich.txt: 0"'
check "the other folder's file is untouched, nothing new beside it" \
  'cmp -s "$work/other.hlp" "$drive/Andere/Kassenbuch.hlp" && [ "$(ls "$drive/Andere")" = Kassenbuch.hlp ]'
clean

echo "== forged and unrecorded logs"
run first "$demo_medium" /SILENT '/DIR=C:\Kasse'
exe_type() { wine reg query 'HKCR\.exe' /s 2>&1; wine reg query 'HKCR\exefile' /s 2>&1; }
exe_type >"$work/exefile.before"
snapshot "$work/installed"
sed -i -e 's/^Dateierweiterung=.*/Dateierweiterung=.exe\r/' -e 's/^NeuerTypName=.*/NeuerTypName=exefile\r/' \
  "$kasse/QUIBUninstall.ini"
remove "$removal"
exe_type >"$work/exefile.forged"
snapshot "$work/forged"
check "a log changed since it was recorded: refused (3), nothing changed" \
  '[ $rc -eq 3 ] && grep -q "^Dateierweiterung=.exe" "$kasse/QUIBUninstall.ini" &&
   cmp -s "$work/exefile.before" "$work/exefile.forged" &&
   [ -z "$(changes "$work/installed" "$work/forged" ./Kasse/QUIBUninstall.ini)" ]'
# Without its record the log counts only for its own folder: another product's shortcut it names
# stays, and so do its own shortcuts and file type.
cp "$(host "${desktop}Kassenbuch.lnk")" "$(host "${desktop}Anderes.lnk")"
cp "$(host "${desktop}Anderes.lnk")" "$work/other.lnk"
sed -i "/^\[ShortCuts\]/a ${desktop//\\/\\\\}Anderes.lnk=0\r" "$kasse/QUIBUninstall.ini"
wine reg delete "$record" /v "$klog" /f >/dev/null 2>&1
remove "$removal"
exe_type >"$work/exefile.unrecorded"
check "a log without a record: its folder removed, the rest left (1)" \
  '[ $rc -eq 1 ] && [ ! -e "$kasse/Kassenbuch.exe" ] && [ ! -e "$kasse/Hilfe/Kassenbuch.hlp" ]'
check "another product's shortcut it names stays, and its own outside shortcut and file type" \
  'cmp -s "$work/other.lnk" "$(host "${desktop}Anderes.lnk")" && [ -f "$(host "${desktop}Kassenbuch.lnk")" ] &&
   [ "$(regval "HKCR\\.kbd" "")" = Muster.Kassenbuch ] && cmp -s "$work/exefile.before" "$work/exefile.unrecorded"'
clean

echo "== a file in use is replaced at the restart"
session='HKLM\System\CurrentControlSet\Control\Session Manager'
newer=$work/newer
cp -r "$demo_medium" "$newer"
{ cat "$built_program"; printf 'neuer'; } >"$work/newer.exe"
pigz -z -c "$work/newer.exe" >"$newer/Kassenbuch.exe_"
run first "$demo_medium" /SILENT '/DIR=C:\Kasse'
wine 'C:\Kasse\Kassenbuch.exe' >/dev/null 2>&1 </dev/null &
app=$!
window=$(wait_window '^Kassenbuch$' 150)  # up to 30 s for the program's window
check "the installed program runs" '[ -n "$window" ]'
run inuse "$newer" /SILENT '/DIR=C:\Kasse'
pending=$(wine reg query "$session" /v PendingFileRenameOperations 2>/dev/null | tr -d '\r')
check "installed, the running program replaced at the restart (5)" \
  '[ $rc -eq 5 ] && has inuse "beim Neustart ersetzt: C:\Kasse\Kassenbuch.exe" && has inuse "Ergebnis: 5" &&
   [[ $pending == *"C:\\Kasse\\Kassenbuch.exe.~new\\0!\\??\\C:\\Kasse\\Kassenbuch.exe"* ]]'
check "the running program is the old one, the new one waits beside it" \
  'cmp -s "$built_program" "$kasse/Kassenbuch.exe" && cmp -s "$work/newer.exe" "$kasse/Kassenbuch.exe.~new"'
end_program "$app" 'C:\Kasse\Kassenbuch.exe'
wineboot -r >/dev/null 2>&1
timeout 60 wineserver -w || echo "Wine still running 60 s after the restart"
check "after the restart the new program is in place" \
  'cmp -s "$work/newer.exe" "$kasse/Kassenbuch.exe" && [ ! -e "$kasse/Kassenbuch.exe.~new" ]'
remove "$removal"
check "and removed with the entry (0)" '[ $rc -eq 0 ] && [ ! -e "$kasse" ]'
wine reg delete "$session" /v PendingFileRenameOperations /f >/dev/null 2>&1
clean

# What the restart queue holds of the installation (its data as reg prints it).
queued() { wine reg query "$session" /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | grep -F 'C:\Kasse\'; }
start_program() {
  wine 'C:\Kasse\Kassenbuch.exe' >/dev/null 2>&1 </dev/null &
  app=$!
  window=$(wait_window '^Kassenbuch$' 150)  # up to 30 s for the program's window
}
restart() {
  wineboot -r >/dev/null 2>&1
  timeout 60 wineserver -w || echo "Wine still running 60 s after the restart"
}

echo "== removed while the program ran, installed again before the restart"
run first "$demo_medium" /SILENT '/DIR=C:\Kasse'
start_program
remove "$removal"
check "the removal queues the running program's removal for the restart (1)" \
  '[ $rc -eq 1 ] && [ -n "$window" ] && [[ $(queued) == *'"'"'\??\C:\Kasse\Kassenbuch.exe\0'"'"' ]]'
end_program "$app" 'C:\Kasse\Kassenbuch.exe'
run again "$demo_medium" /SILENT '/DIR=C:\Kasse'
check "the install withdraws it (0) and its log owns the program" \
  '[ $rc -eq 0 ] && [ -z "$(queued)" ] && has again "ckgenommen: C:\Kasse\Kassenbuch.exe" &&
   log_has "$kasse/QUIBUninstall.ini" "C:\Kasse\Kassenbuch.exe=0"'
restart
check "after the restart the program is still there" 'cmp -s "$built_program" "$kasse/Kassenbuch.exe"'
remove "$removal"
snapshot "$work/removed"
# The folder of the program in use stayed with the first removal, so the install found it.
check "and a removal takes it (0): the machine as before but for the target folder" \
  '[ $rc -eq 0 ] && [ "$(changes "$work/before" "$work/removed" "$shared")" = "> dir  ./Kasse" ]'
clean

echo "== an update queued for the restart, then the product removed"
run first "$demo_medium" /SILENT '/DIR=C:\Kasse'
start_program
run inuse "$newer" /SILENT '/DIR=C:\Kasse'
check "the update queues the program's replacement (5)" '[ $rc -eq 5 ] && [ -n "$(queued)" ]'
end_program "$app" 'C:\Kasse\Kassenbuch.exe'
remove "$removal"
check "the removal withdraws it and takes the new file (0)" \
  '[ $rc -eq 0 ] && [ -z "$(queued)" ] && [ ! -e "$kasse/Kassenbuch.exe.~new" ]'
restart
snapshot "$work/removed"
check "after the restart nothing came back: the machine as before" \
  '[ -z "$(changes "$work/before" "$work/removed" "$shared")" ]'
clean

echo "== a full disk"
# A drive letter that a killed run of this script left behind.
[[ $(readlink "$WINEPREFIX/dosdevices/t:") == /tmp/safety-disk.* ]] && rm -f "$WINEPREFIX/dosdevices/t:"
if [ "$(id -u)" -ne 0 ]; then
  echo "skip full disk: needs root"
elif [ -e "$WINEPREFIX/dosdevices/t:" ] || [ -L "$WINEPREFIX/dosdevices/t:" ]; then
  echo "FAIL full disk: drive T: is taken in the prefix"; failed=1
else
  disk=$(mktemp -d /tmp/safety-disk.XXXXXX)
  if ! why=$(mount -t tmpfs -o size=3m tmpfs "$disk" 2>&1); then
    echo "FAIL full disk: cannot mount tmpfs ($why)"; failed=1
  else
    ln -s "$disk" "$WINEPREFIX/dosdevices/t:"
    head -c 300000 /dev/zero | tr '\0' A >"$work/old.exe"
    # KiB left free | what the transcript says besides the failed program
    for row in '200|-> T:\Kasse\QUIBUninstall.exe: -2' '0|Fehler abgefangen (Deinstallationsprotokoll)'; do
      IFS='|' read -r left says <<<"$row"
      rm -rf "${disk:?}"/*; mkdir -p "$disk/Kasse"; cp "$work/old.exe" "$disk/Kasse/Kassenbuch.exe"
      free=$(df -k --output=avail "$disk" | tail -1)
      head -c $(( (free - left) * 1024 )) /dev/zero >"$disk/Fueller" 2>/dev/null
      run "full$left" "$demo_medium" /SILENT '/DIR=T:\Kasse'
      entry=$(regval "$removal" UninstallString)
      entry_exe=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$entry")
      shortcut="${group}Uninstall Kassenbuch.lnk"
      check "$left KiB free: installed with failures (1), named in the transcript" \
        '[ $rc -eq 1 ] && has "full$left" "-> T:\Kasse\Kassenbuch.exe: -3" && has "full$left" "$says"'
      check "$left KiB free: the older file intact, no new file half-written left" \
        'cmp -s "$work/old.exe" "$disk/Kasse/Kassenbuch.exe" && [ -z "$(find "$disk" -name "*.~new")" ]'
      check "$left KiB free: the removal entry and its shortcut name only an uninstaller that exists" \
        '{ [ -z "$entry" ] || { [ -n "$entry_exe" ] && [ -f "$(host "$entry_exe")" ]; }; } &&
         { [ ! -e "$(host "$shortcut")" ] || [ -f "$(host "$(lnk "$shortcut" "Local path")")" ]; }'
      check "$left KiB free: the record names only a log that exists" \
        '! wine reg query "$record" /v "T:\Kasse\QUIBUninstall.ini" >/dev/null 2>&1 || [ -f "$disk/Kasse/QUIBUninstall.ini" ]'
      clean
    done
  fi
  disk_off
fi

clean
exit $failed
