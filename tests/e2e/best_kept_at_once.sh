#!/usr/bin/env bash
# A new best is on disk from the moment the run passes the stored best, long before the end
# popup: the process killed outright during that run (SIGKILL, no quit hooks) leaves it in the
# save file, whole, and so does a kill after it has risen further and a few seconds have passed.
# Usage: best_kept_at_once.sh SLIMELANE_EXECUTABLE
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "$1"; echo "--- stderr"; cat "$data/.stderr" 2>/dev/null; exit 1; }

# run_until LINES: plays the script below, kills it once it has printed LINES dump lines.
run_until() {
  local lines=$1
  printf '{"highSlimeSaveCount":4}' > "$data/CliffSaveFile"
  : > "$data/.stdout"
  "$game" --headless --data-dir "$data" --script "$data/run.qa" >"$data/.stdout" 2>"$data/.stderr" &
  local pid=$!
  # Up to 120 s: a start under the sanitizers on a loaded machine is many times slower.
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(wc -l < "$data/.stdout")" -ge "$lines" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ "$(wc -l < "$data/.stdout")" -ge "$lines" ] || fail "the run printed $(wc -l < "$data/.stdout") dumps, not $lines"
  # A kill that lands inside a write may leave its temporary (".CliffSaveFile.tmp-PID", removed
  # at the next start); nothing else may be left beside the save file.
  leftovers=$(find "$data" -name '*CliffSaveFile?*' ! -name '.CliffSaveFile.tmp-*' | wc -l)
  [ "$leftovers" = 0 ] || fail "the kill left $leftovers set-aside save files"
}

# A run that never ends (god mode): it passes the stored 4 with 9, then rises to 12.
cat > "$data/run.qa" <<'QA'
click StartButton
frames 2
godmode on
saved 9
expect highScore == true
dump
wait 1
saved 3
wait 6
dump
wait 600
QA

# kept_at_least N: the save file is the whole compact record, with a best of N or more (the run
# goes on saving slimes of the lane until the kill lands, later on a loaded machine).
kept_at_least() {
  local text best
  text=$(cat "$data/CliffSaveFile")
  [[ "$text" =~ ^\{\"highSlimeSaveCount\":([0-9]+)\}$ ]] || fail "the save file holds: $text"
  best=${BASH_REMATCH[1]}
  [ "$best" -ge "$1" ] || fail "$2, the save file holds: $text"
}

# Killed right after passing the best: 9 is kept (more if the run got further before the kill).
run_until 1
kept_at_least 9 "killed after the new best"

# Killed more than a few seconds after the best rose again: the latest best is kept.
run_until 2
kept_at_least 12 "killed seconds after the best rose to 12"
exit 0
