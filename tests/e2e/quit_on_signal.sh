#!/usr/bin/env bash
# A running game sent SIGTERM (headless, and with a window on SDL's dummy display) quits as if
# its window were closed: exit code 0, the quit hooks ran (the save file is written) and the
# preferences file, if one was written, is whole JSON.
# Usage: quit_on_signal.sh SLIMELANE_EXECUTABLE
set -u
game=$1
failed=0

run_and_terminate() {
  local what=$1; shift
  local data
  data=$(mktemp -d)
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --scene Game --seed 1 "$@" \
    >"$data/.stdout" 2>"$data/.stderr" &
  local pid=$!
  # Wait until the game is under way (its start line is in the log), at most 20 s.
  for _ in $(seq 200); do
    grep -q "starting in scene" "$data/slimelane.log" 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.3
  kill -TERM "$pid"
  wait "$pid"
  local code=$?
  if [ "$code" != 0 ]; then echo "$what: exit code $code, expected 0"; failed=1; fi
  if ! grep -q '"highSlimeSaveCount"' "$data/CliffSaveFile" 2>/dev/null; then
    echo "$what: the save file was not written on quit"; failed=1
  fi
  if [ -e "$data/preferences.json" ] && ! python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$data/preferences.json"; then
    echo "$what: preferences.json is not whole JSON"; failed=1
  fi
  if [ "$failed" != 0 ]; then echo "--- stderr"; cat "$data/.stderr"; fi
  rm -rf "$data"
}

run_and_terminate "headless" --headless
run_and_terminate "window" --mute --window 320x180
exit "$failed"
