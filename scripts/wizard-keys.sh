# Sourced: what the end-to-end tests and the walk share: a check's verdict, bounded waits for what
# a program states (its /LOG= transcript, its windows, its end), keys and screenshots. Every wait
# gives up after its bound and then says on stderr what it waited for.

failed=${failed:-0}
# $1 what is checked, $2 a shell condition; a failed check fails the script at its end.
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi; }

# Exits the script unless every file given is there.
needs() {
  local f
  for f; do [ -e "$f" ] || { echo "missing $f"; exit 1; }; done
}

# Runs the command (the rest) every 50 ms until it succeeds; false after $1 seconds (a fraction
# too), saying "waited $1 s for $2".
wait_for() {
  local seconds=$1 what=$2 now end
  shift 2
  now=${EPOCHREALTIME/./}
  end=$((now + $(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000000 }')))
  while :; do
    "$@" && return 0
    [ "${EPOCHREALTIME/./}" -ge "$end" ] && break
    sleep 0.05
  done
  echo "waited $seconds s for $what" >&2
  return 1
}

# Lines of the file $1 that match the extended expression $2 (0 while there is no file).
count_lines() {
  local n
  n=$(grep -cE -- "$2" "$1" 2>/dev/null)
  echo "${n:-0}"
}
more_lines() { [ "$(count_lines "$1" "$2")" -gt "$3" ]; }
# Waits until the transcript $1 (a host path) holds more than $3 lines matching $2 (an extended
# expression; a line such as a box's may recur, so the count tells a new one); false after $4
# seconds (default 30).
wait_more() { wait_for "${4:-30}" "line $(($3 + 1)) \"$2\" in $1" more_lines "$1" "$2" "$3"; }
# Waits until the transcript $1 holds a line with the text $2: what the program states it has
# done, such as "Seite: Zielordner". False after $3 seconds (default 30).
wait_line() { wait_for "${3:-30}" "\"$2\" in $1" grep -qF -- "$2" "$1"; }

visible_window() { window_id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1); [ -n "$window_id" ]; }
# Waits for a visible top-level window whose name matches $1; prints its id. False after $2
# fifths of a second (default 300: a minute).
wait_window() {
  local window_id
  wait_for "$(awk -v n="${2:-300}" 'BEGIN { print n / 5 }')" "a window named \"$1\"" visible_window "$1" &&
    echo "$window_id"
}
window_closed() { ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; }
# Waits until the window $1 is no longer visible (Wine unmaps a closed box a moment later).
wait_gone() { wait_for 10 "window $1 to close" window_closed "$1"; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }
# Waits until the process $1 has ended; false after $2 seconds (default 20).
wait_exit() { wait_for "${2:-20}" "process $1 to end" process_ended "$1"; }

# Processes of this Wine prefix whose command line holds the text $1 (a Windows program runs as a
# process of its own name, whoever started it).
prefix_processes() {
  local dir args
  for dir in /proc/[0-9]*; do
    mapfile -d '' args 2>/dev/null <"$dir/cmdline" || continue
    [[ "${args[*]}" == *"$1"* ]] || continue
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "$dir/environ" 2>/dev/null && echo "${dir#/proc/}"
  done
}
no_process_of() { [ -z "$(prefix_processes "$1")" ]; }
# Ends the program started as $1 (the pid of its wine; signal $3, default TERM) whose command line
# holds $2, and waits until no process of it is left in this prefix, killing what stays after
# 5 s, so that the next case starts on a clean screen. False when one is left after 10 s.
end_program() {
  kill "-${3:-TERM}" "$1" 2>/dev/null
  kill -CONT "$1" 2>/dev/null  # a stopped one takes its signal only when it runs
  wait_for 5 "$2 to end" no_process_of "$2" 2>/dev/null && { wait "$1" 2>/dev/null; return 0; }
  prefix_processes "$2" | xargs -r kill -KILL 2>/dev/null
  wait "$1" 2>/dev/null
  wait_for 5 "$2 to end after a kill" no_process_of "$2"
}

# The Windows path of the host path $1, without asking Wine (Wine's drive Z: is the host's root).
win_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

# Starts the Windows program $2 with the arguments $3.. in the background, its /LOG= transcript
# $1 (a host path) and Wine's own output beside it ($1.wine); sets log, pid (its wine) and
# started (the command, for wait_started to start it again).
start_logged() {
  log=$1
  shift
  rm -f "$log" "$log.wine"
  started=("$@")
  wine "$@" "/LOG=$(win_path "$log")" >"$log.wine" 2>&1 </dev/null &
  pid=$!
}
# What became of the program of start_logged: running or its exit code, the transcript's and
# Wine's last lines; on stderr.
describe_start() {
  {
    if kill -0 "$pid" 2>/dev/null; then echo "  the program still runs"
    else wait "$pid" 2>/dev/null; echo "  the program ended with exit code $?"; fi
    if [ -f "$log" ]; then tail -5 "$log" | sed 's/^/  transcript: /'
    else echo "  no transcript: the program wrote nothing"; fi
    tail -5 "$log.wine" 2>/dev/null | sed 's/^/  wine: /'
  } >&2
}
# Waits for the window named $1 of the program of start_logged (for up to $2 fifths of a second,
# default 300: a minute) and sets win to its id. A program that wrote no transcript line in that
# time never ran its own code: Wine did not get it going; it is ended and started once more, and
# the log says so. A program that ran but showed no window is a failure: false, after what became
# of it.
wait_started() {
  local name=$1 bound=${2:-300}
  win=$(wait_window "$name" "$bound") && return 0
  describe_start
  [ -f "$log" ] && return 1
  echo "  started once more: Wine ran nothing of it" >&2
  end_program "$pid" "${started[0]}" KILL
  start_logged "$log" "${started[@]}"
  win=$(wait_window "$name" "$bound") && return 0
  describe_start
  return 1
}

# Gives the window $1 the focus (no window manager runs under Xvfb) and presses the keys (the
# rest). No pause: the caller waits for what the key makes the program state.
press() {
  local id=$1
  shift
  timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" 2>/dev/null
  xdotool key --clearmodifiers "$@"
}
# Presses the keys $4.. in the window $3 until the transcript $1 holds one more line matching $2
# than before. A busy page drops a press (its step's work runs, or its buttons are still held);
# the press is repeated after 3 s without the line, for up to a minute. A press the wizard takes
# states its page at once, so a repeat lands only where the first was dropped, unless the wizard
# stalls for those 3 s: then a key that acts on the next page too (Enter, an access key the next
# page has) would act twice; one the next page lacks would not.
press_until() {
  local log=$1 line=$2 win=$3 before end=$((SECONDS + 60))
  shift 3
  before=$(count_lines "$log" "$line")
  while [ $SECONDS -lt $end ]; do
    press "$win" "$@"
    wait_more "$log" "$line" "$before" 3 2>/dev/null && return 0
  done
  echo "pressed $* for 60 s without a new line \"$line\" in $log" >&2
  return 1
}
# The old way, a pause after the keys, for the scripts that still poll by pressing again; new
# waits use press and the transcript.
send_keys() { press "$@"; sleep 0.8; }

screen_sum() { import -window root ppm:- 2>/dev/null | md5sum; }
screen_still() {
  local sum
  sum=$(screen_sum)
  [ "$sum" = "$last_screen" ] && return 0
  last_screen=$sum
  return 1
}
# A screenshot into the file $1 once the screen holds still (a page shows before it is painted),
# for up to 5 s.
shot() {
  local last_screen=
  wait_for 5 "the screen to hold still for $1" screen_still
  import -window root "$1" 2>/dev/null
}
