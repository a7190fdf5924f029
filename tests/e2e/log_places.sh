#!/usr/bin/env bash
# Without --data-dir the game keeps its save file and preferences in the XDG data directory and
# its log in the XDG state directory; a relative XDG path is ignored, and a home where nothing
# can be made falls back to ./slimelane-data with a warning that names the place passed over.
# The log file opens with the game's version. The lines that come often ("Session Time" every
# second, "gO NEXT WAVE" every wave) stay out of it at the default level and reach it with
# --verbose; the console never shows them.
# Usage: log_places.sh SLIMELANE_EXECUTABLE
set -u
game=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

# run NAME [VAR=VALUE...]: plays 3 headless seconds in a fresh home and working directory
# (with --verbose while VERBOSE is set).
run() {
  local name=$1; shift
  mkdir -p "$root/$name/home" "$root/$name/cwd"
  [ -n "${BLOCK_HOME:-}" ] && printf 'x' > "$root/$name/home/.local"
  (cd "$root/$name/cwd" && env -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$root/$name/home" "$@" \
    "$game" --headless --seconds 3 ${VERBOSE:+--verbose} >/dev/null 2>"$root/$name/.stderr") || {
    echo "$name: the game failed"; cat "$root/$name/.stderr"; failed=1; }
}

# expect NAME DATA_DIR LOG_DIR: the save file is in DATA_DIR, the log in LOG_DIR (with the
# play-time lines only while VERBOSE is set), and the console showed no play-time line.
expect() {
  local name=$1 data=$2 log=$3
  [ -f "$data/CliffSaveFile" ] || { echo "$name: no save file in $data"; failed=1; }
  grep -q "\] Slime Lane " "$log/slimelane.log" 2>/dev/null || { echo "$name: no log in $log"; failed=1; }
  if [ -n "${VERBOSE:-}" ]; then
    grep -q "Session Time : 2" "$log/slimelane.log" 2>/dev/null || { echo "$name: no play time in the verbose log"; failed=1; }
  elif grep -q "Session Time" "$log/slimelane.log" 2>/dev/null; then
    echo "$name: the log at the default level holds the play time of every second"; failed=1
  fi
  if [ "$data" != "$log" ] && [ -e "$data/slimelane.log" ]; then echo "$name: a log in the data directory"; failed=1; fi
  if grep -q "Session Time" "$root/$name/.stderr"; then echo "$name: the console shows the play time"; failed=1; fi
}

run xdg XDG_DATA_HOME="$root/xdg/data" XDG_STATE_HOME="$root/xdg/state"
expect xdg "$root/xdg/data/slimelane" "$root/xdg/state/slimelane"

VERBOSE=1 run verbose XDG_DATA_HOME="$root/verbose/data" XDG_STATE_HOME="$root/verbose/state"
VERBOSE=1 expect verbose "$root/verbose/data/slimelane" "$root/verbose/state/slimelane"

run relative XDG_DATA_HOME=data XDG_STATE_HOME=state
expect relative "$root/relative/home/.local/share/slimelane" "$root/relative/home/.local/state/slimelane"
[ ! -e "$root/relative/cwd/data" ] && [ ! -e "$root/relative/cwd/state" ] ||
  { echo "relative: a relative XDG path was used"; failed=1; }

BLOCK_HOME=1 run blocked
expect blocked "$root/blocked/cwd/slimelane-data" "$root/blocked/cwd/slimelane-data"
grep -qF "cannot use the directory '$root/blocked/home/.local/share/slimelane' (" "$root/blocked/.stderr" ||
  { echo "blocked: no warning names the data directory passed over"; cat "$root/blocked/.stderr"; failed=1; }
grep -qF "cannot use the directory '$root/blocked/home/.local/state/slimelane' (" "$root/blocked/.stderr" ||
  { echo "blocked: no warning names the log directory passed over"; failed=1; }
exit "$failed"
