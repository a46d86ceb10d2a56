# Sourced: drives a running wizard under X with xdotool (window lookup, keys, screenshots).

# Waits for a top-level window whose name matches $1; prints its id.
wait_window() {
  local id
  for _ in $(seq "${2:-300}"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# Sends keys to the window $1 after giving it the focus (no window manager runs under Xvfb).
send_keys() {
  local id=$1; shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  sleep 0.3
  xdotool key --clearmodifiers "$@"
  sleep 0.8
}

shot() {  # $1 file
  sleep 0.5
  import -window root "$1" 2>/dev/null
}

# Waits until the process $1 has ended; false after $2 seconds.
wait_exit() {
  for _ in $(seq $(( ${2:-20} * 5 ))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done
  return 1
}

# Waits until the window $1 is no longer visible (Wine unmaps a closed box a moment later).
wait_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.2
  done
  return 1
}

# Waits until the transcript $1 (a host path) holds a line with the text $2: what the program
# states it has done, such as "Seite: Zielordner". False after $3 seconds (default 30), naming
# what it waited for.
wait_line() {
  local n
  for n in $(seq $(( ${3:-30} * 5 ))); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  echo "waited ${3:-30} s for \"$2\" in $1" >&2
  return 1
}

# Ends the wizard started as $1 (the pid of its wine) from the program $2, and waits until no
# process of that program is left, so that the next case starts on a clean screen.
end_program() {
  kill "$1" 2>/dev/null; wait "$1" 2>/dev/null
  local n
  for n in $(seq 50); do
    pgrep -f -- "$2" >/dev/null || return 0
    [ "$n" -eq 25 ] && pkill -9 -f -- "$2"
    sleep 0.2
  done
  echo "$2 still runs" >&2
  return 1
}
