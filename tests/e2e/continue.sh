#!/usr/bin/env bash
# Continue from the command line, in a window on SDL's dummy display: a session quit in the
# middle of a run is kept in the data directory's archive and marked, and --continue restores
# it from its replay to the step it reached and hands it over paused; a session killed with
# SIGKILL is restored to its last flushed step; the continued session's file plays back to
# its own end; a finished run is not offered; a marked replay that cannot be played is refused
# and its mark taken away.
# Usage: continue.sh SLIMELANE_EXECUTABLE
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$1"; shift; [ $# -gt 0 ] && cat "$@"; failed=1; }
window() { SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --mute "$@"; }
restored_step() { grep -o 'restored .* to step [0-9]*' "$1" | tail -n 1 | grep -o '[0-9]*$'; }
# The highest step an archive file has kept so far (0 while there is none).
kept_step() { cat "$1"/replays/run-*.jsonl 2>/dev/null | grep -o '^{"step":[0-9]*' | tail -n 1 | grep -o '[0-9]*$' || echo 0; }
# Waits (up to a minute, so a loaded machine only slows it) until the command succeeds.
wait_for() { for _ in $(seq 1 600); do "$@" && return 0; sleep 0.1; done; return 1; }
past_step() { [ "$(kept_step "$1")" -ge "$2" ]; }

# Quit in the middle of a run: kept and marked; --continue restores it to its last step.
quit="$work/quit"
mkdir -p "$quit"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --mute --data-dir "$quit" --scene Game --seed 5 2>"$work/quit.err" &
pid=$!
wait_for past_step "$quit" 120 || fail "the first session kept no steps" "$work/quit.err"
kill -TERM "$pid"
wait "$pid" || fail "the first session failed" "$work/quit.err"
[ -f "$quit/continue.json" ] || fail "a quit run is not marked to continue" "$work/quit.err"
file=$(ls "$quit"/replays/run-*.jsonl 2>/dev/null | head -n 1)
[ -n "$file" ] || fail "the session is not in the archive" <(ls -R "$quit")
end=$(tail -n 1 "$file" | grep -o '"end":[0-9]*' | cut -d: -f2)
window --data-dir "$quit" --continue --seconds 1 2>"$work/continue.err" || fail "--continue failed" "$work/continue.err"
[ "$(restored_step "$quit/slimelane.log")" = "$end" ] ||
  fail "the run was not restored to its last step $end" "$quit/slimelane.log"
"$game" --headless --data-dir "$(mktemp -d -p "$work")" --replay "$file" >"$work/continued.out" 2>"$work/continued.err" ||
  fail "the continued session's file does not play back to its end" "$work/continued.err"
grep -q '"popup":"PausePopup"' "$work/continued.out" || fail "the continued run was not handed over paused" "$work/continued.out"

# Killed: restored to the last flushed step, no more than two seconds of play lost.
killed="$work/killed"
mkdir -p "$killed"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --mute --data-dir "$killed" --scene Game --seed 9 2>"$work/killed.err" &
pid=$!
# Killed once it has played a few seconds (two seconds of steps kept), however long that takes.
wait_for past_step "$killed" 120 || fail "the killed session kept no steps" "$work/killed.err"
sleep 0.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null
file=$(ls "$killed"/replays/run-*.jsonl 2>/dev/null | head -n 1)
[ -n "$file" ] || fail "the killed session is not in the archive" <(ls -R "$killed")
window --data-dir "$killed" --continue --seconds 1 2>"$work/killed-continue.err" ||
  fail "--continue after a kill failed" "$work/killed-continue.err"
step=$(restored_step "$killed/slimelane.log")
[ -n "$step" ] && [ "$step" -gt 0 ] || fail "the killed run was not restored" "$killed/slimelane.log"
"$game" --headless --data-dir "$(mktemp -d -p "$work")" --replay "$file" >/dev/null 2>"$work/killed-replay.err" ||
  fail "the killed and continued session's file does not play back" "$work/killed-replay.err"

# A finished run is not offered: at a time scale of 100 the run ends in the first seconds.
over="$work/over"
mkdir -p "$over"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --mute --data-dir "$over" --scene Game --seed 5 --time-scale 100 \
  2>"$work/over.err" &
pid=$!
# Quit once the run is over (the mark goes at its game over), however long that takes.
wait_for past_step "$over" 600 && wait_for test ! -f "$over/continue.json" || fail "the run did not end" "$work/over.err"
kill -TERM "$pid"
wait "$pid" || fail "the finished session failed" "$work/over.err"
[ ! -f "$over/continue.json" ] || fail "a finished run is still marked" "$over/continue.json"
window --data-dir "$over" --continue --seconds 1 >/dev/null 2>"$work/over-continue.err"
[ $? -eq 2 ] && grep -q "no run to continue" "$work/over-continue.err" ||
  fail "--continue without a run: expected exit 2 and a reason" "$work/over-continue.err"

# A marked replay of another version is refused, and the mark goes.
window --data-dir "$quit" --scene Game --seed 6 --seconds 1 2>/dev/null
marked=$quit/replays/$(grep -o 'run-[^"]*' "$quit/continue.json")
sed -i '1s/"game":"[^"]*"/"game":"0.0.0-other"/' "$marked"
window --data-dir "$quit" --continue --seconds 1 >/dev/null 2>"$work/other.err"
[ $? -eq 2 ] || fail "a marked replay of another version was continued" "$work/other.err"
[ ! -f "$quit/continue.json" ] || fail "the mark of a replay that cannot be played stays"

exit $failed
