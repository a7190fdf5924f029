#!/usr/bin/env bash
# A running game sent SIGTERM, SIGINT or SIGHUP (a closed terminal) quits as if its window were
# closed, headless, with a window on SDL's dummy display and in the middle of a QA script: the
# quit hooks ran (the save file is written) and the preferences file, if one was written, is
# whole JSON. The headless and window runs end with exit code 0; a script cut short ends with 1
# and one line naming the command it stopped in.
# Usage: quit_on_signal.sh SLIMELANE_EXECUTABLE
set -u
game=$1
failed=0

script=$(mktemp)
# A script that would play for a day of game time without losing.
printf 'godmode on\nwait 86400\nexpect state == Playing\n' >"$script"

# run_and_signal SIGNAL WHAT EXPECTED-EXIT ARGS...
run_and_signal() {
  local signal=$1 what="$2 on SIG$1" want=$3; shift 3
  local data bad=0
  data=$(mktemp -d)
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --scene Game --seed 1 "$@" \
    >"$data/.stdout" 2>"$data/.stderr" &
  local pid=$!
  # Wait until the game is under way (its start line is in the log), at most 120 s: a start
  # under the sanitizers on a loaded machine can take many times as long as alone.
  local deadline=$((SECONDS + 120))
  until grep -q "starting in scene" "$data/slimelane.log" 2>/dev/null || [ $SECONDS -ge $deadline ]; do
    sleep 0.1
  done
  sleep 0.3
  kill "-$signal" "$pid"
  # A run that ignores the signal is stopped after 60 s so the test ends.
  deadline=$((SECONDS + 60))
  while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { echo "$what: still running 60 s after the signal"; kill -KILL "$pid"; }
  wait "$pid"
  local code=$?
  if [ "$code" != "$want" ]; then echo "$what: exit code $code, expected $want"; bad=1; fi
  if ! grep -q '"highSlimeSaveCount"' "$data/CliffSaveFile" 2>/dev/null; then
    echo "$what: the save file was not written on quit"; bad=1
  fi
  if [ -e "$data/preferences.json" ] && ! python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$data/preferences.json"; then
    echo "$what: preferences.json is not whole JSON"; bad=1
  fi
  # The signal comes in the long wait, or on a loaded machine while the first line still runs.
  if [ "$want" = 1 ] && ! grep -qE ":(2: stopped by a quit signal in 'wait'|1: stopped by a quit signal in 'godmode')" \
    "$data/.stderr"; then
    echo "$what: no line naming the command the script stopped in"; bad=1
  fi
  if ! grep -q "quitting on SIG$signal" "$data/slimelane.log" 2>/dev/null; then
    echo "$what: the log does not name the signal"; bad=1
  fi
  if [ "$bad" != 0 ]; then failed=1; echo "--- stderr"; cat "$data/.stderr"; fi
  rm -rf "$data"
}

for signal in TERM INT HUP; do
  run_and_signal "$signal" "headless" 0 --headless
  run_and_signal "$signal" "window" 0 --mute --window 320x180
  run_and_signal "$signal" "script" 1 --script "$script"
done
rm -f "$script"
exit "$failed"
