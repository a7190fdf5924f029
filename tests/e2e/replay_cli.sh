#!/usr/bin/env bash
# Replays from the command line: a recorded run (a QA script, a headless run, a script's own
# `record`, a run played with the game controller) played back with --headless --replay ends
# on the state hash the run ended on; a
# replay of another game version is refused, one whose end hash is not reached fails, one cut
# in the middle of a line plays to its last whole step, and --screenshot pictures a moment.
# Usage: replay_cli.sh SLIMELANE_EXECUTABLE
set -u
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$1"; shift; [ $# -gt 0 ] && cat "$@"; failed=1; }
# The stateHash of the last dump line of a file.
last_hash() { grep -o '"stateHash":"[0-9a-f]\{16\}"' "$1" | tail -n 1 | cut -d'"' -f4; }
# A fresh data directory for each run.
data() { mktemp -d -p "$work"; }

# The golden run, recorded.
"$game" --data-dir "$(data)" --scene Game --seed 4242 --script "$here/../golden/run.qa" --record "$work/run.replay" \
  >"$work/script.out" 2>"$work/script.err" || fail "the recorded script failed" "$work/script.err"
expected=$(last_hash "$work/script.out")
head -n 1 "$work/run.replay" | grep -q '^{"replay":1,"game":"[^"]*","seed":4242,"scene":"Game",' ||
  fail "the replay's first line is not its header:" <(head -c 300 "$work/run.replay")
tail -n 1 "$work/run.replay" | grep -q "^{\"end\":[0-9]*,\"hash\":\"$expected\"}$" ||
  fail "the replay's last line is not the end with the script's hash $expected:" <(tail -n 1 "$work/run.replay")
"$game" --headless --data-dir "$(data)" --replay "$work/run.replay" >"$work/replay.out" 2>"$work/replay.err"
code=$?
[ "$code" = 0 ] || fail "replay: exit code $code" "$work/replay.err"
[ "$(wc -l <"$work/replay.out")" = 1 ] || fail "replay: expected one dump line:" "$work/replay.out"
[ "$(last_hash "$work/replay.out")" = "$expected" ] ||
  fail "replay: ended on $(last_hash "$work/replay.out"), the script on $expected"

# A run played with the game controller and the focus ring (the title's start pressed with A
# on the focused button, swipes of the stick, the pause popup) replays from its keys alone.
"$game" --data-dir "$(data)" --script "$here/pad_focus.qa" --record "$work/pad.replay" \
  >"$work/pad.out" 2>"$work/pad.err" || fail "the recorded controller script failed" "$work/pad.err"
"$game" --headless --data-dir "$(data)" --replay "$work/pad.replay" >"$work/pad-replay.out" 2>"$work/pad-replay.err"
code=$?
[ "$code" = 0 ] || fail "controller replay: exit code $code" "$work/pad-replay.err"
grep -q '"scene":"Game"' "$work/pad-replay.out" || fail "controller replay: did not end in the game:" "$work/pad-replay.out"

# Another game version is refused before anything runs.
sed '1s/"game":"[^"]*"/"game":"9.9.9"/' "$work/run.replay" >"$work/other.replay"
"$game" --headless --data-dir "$(data)" --replay "$work/other.replay" >"$work/other.out" 2>"$work/other.err"
code=$?
[ "$code" = 2 ] || fail "other version: exit code $code, expected 2" "$work/other.err"
grep -q "^slimelane: $work/other.replay: made by Slime Lane 9.9.9, this is Slime Lane " "$work/other.err" ||
  fail "other version: no message naming both versions:" "$work/other.err"
[ -s "$work/other.out" ] && fail "other version: a dump was printed" "$work/other.out"

# A run that does not reach the recorded hash is never shown as reproduced.
sed '$s/"hash":"[0-9a-f]*"/"hash":"0123456789abcdef"/' "$work/run.replay" >"$work/wrong.replay"
"$game" --headless --data-dir "$(data)" --replay "$work/wrong.replay" >/dev/null 2>"$work/wrong.err"
code=$?
[ "$code" = 1 ] || fail "wrong hash: exit code $code, expected 1" "$work/wrong.err"
grep -q "does not reproduce the run: it ends on state hash $expected .*recording ended on 0123456789abcdef" \
  "$work/wrong.err" || fail "wrong hash: no message saying so:" "$work/wrong.err"

# Cut in the middle of line 41, as a kill during an append leaves it: plays to line 40's step.
head -n 40 "$work/run.replay" >"$work/cut.replay"
sed -n 41p "$work/run.replay" | head -c 25 >>"$work/cut.replay"
step=$(sed -n 40p "$work/run.replay" | grep -o '^{"step":[0-9]*' | cut -d: -f2)
"$game" --headless --data-dir "$(data)" --replay "$work/cut.replay" >"$work/cut.out" 2>"$work/cut.err"
code=$?
[ "$code" = 0 ] || fail "cut replay: exit code $code" "$work/cut.err"
grep -q "cut.replay: line 41: the last line is cut off" "$work/cut.err" || fail "cut replay: no warning" "$work/cut.err"
grep -q "\"frame\":$step," "$work/cut.out" || fail "cut replay: did not end at step $step:" "$work/cut.out"
# The same cut in the middle of the file is a corrupt line.
{ head -n 40 "$work/run.replay"; sed -n 41p "$work/run.replay" | head -c 25; echo; tail -n 1 "$work/run.replay"; } \
  >"$work/torn.replay"
"$game" --headless --data-dir "$(data)" --replay "$work/torn.replay" >/dev/null 2>"$work/torn.err"
code=$?
[ "$code" = 2 ] || fail "corrupt line: exit code $code, expected 2" "$work/torn.err"
grep -q "^slimelane: $work/torn.replay: line 41: not a JSON line" "$work/torn.err" ||
  fail "corrupt line: no message naming line 41:" "$work/torn.err"

# A headless run of the player's game, the window, and a script that starts recording half-way.
"$game" --headless --data-dir "$(data)" --scene Game --seed 9 --seconds 4 --record "$work/headless.replay" \
  >/dev/null 2>&1 || fail "the recorded headless run failed"
"$game" --headless --data-dir "$(data)" --replay "$work/headless.replay" >/dev/null 2>"$work/headless.err" ||
  fail "the headless run's replay failed" "$work/headless.err"
# The player's game has the lane's choices on, and its header says so for the replay.
head -n 1 "$work/headless.replay" | grep -q '"aim":true,"match":true,"preview":true' ||
  fail "the headless run's header does not keep the lane's choices:" "$work/headless.replay"
# Its file without the end line, as a kill leaves it, plays to the last step the recorder
# marked at a timed flush, with no input in it.
"$game" --headless --data-dir "$(data)" --scene Game --seed 9 --seconds 12 --record "$work/idle.replay" \
  >/dev/null 2>&1 || fail "the recorded idle run failed"
sed '$d' "$work/idle.replay" >"$work/killed.replay"
mark=$(tail -n 1 "$work/killed.replay" | grep -o '^{"step":[0-9]*,"events":\[\]}$' | grep -o '[0-9]*')
[ -n "$mark" ] && [ "$mark" -gt 300 ] || fail "idle run: no mark of its progress before the end line:" "$work/idle.replay"
"$game" --headless --data-dir "$(data)" --replay "$work/killed.replay" >"$work/killed.out" 2>"$work/killed.err" ||
  fail "killed run: its replay failed" "$work/killed.err"
grep -q "\"frame\":$mark," "$work/killed.out" || fail "killed run: did not play to step $mark:" "$work/killed.out"
grep -q "no end line" "$work/killed.err" || fail "killed run: no warning that the hash is not checked" "$work/killed.err"
# The window, on SDL's dummy display.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --data-dir "$(data)" --scene Game --seed 5 --seconds 1 --mute \
  --record "$work/window.replay" >/dev/null 2>"$work/window.err" || fail "the recorded window run failed" "$work/window.err"
tail -n 1 "$work/window.replay" | grep -q '^{"end":[0-9]*,"hash":"[0-9a-f]\{16\}"}$' ||
  fail "window: no end line:" "$work/window.replay"
"$game" --headless --data-dir "$(data)" --replay "$work/window.replay" >/dev/null 2>"$work/window-replay.err" ||
  fail "window: its replay does not reproduce" "$work/window-replay.err"

cat >"$work/record.qa" <<QA
buffer on
swipe left
health 40
wait 1
record $work/late.replay
swipe down
click FastButton
wait 2
damage 5
dump
QA
"$game" --data-dir "$(data)" --scene Game --seed 3 --script "$work/record.qa" >"$work/late.out" 2>"$work/late.err" ||
  fail "the script with record failed" "$work/late.err"
grep -q '"qa":\["health","40"\]' "$work/late.replay" || fail "record: the run before it is not in the file"
"$game" --headless --data-dir "$(data)" --replay "$work/late.replay" >"$work/late-replay.out" 2>"$work/late-replay.err" ||
  fail "record: its replay failed" "$work/late-replay.err"
[ "$(last_hash "$work/late-replay.out")" = "$(last_hash "$work/late.out")" ] ||
  fail "record: the replay ends on $(last_hash "$work/late-replay.out"), the script on $(last_hash "$work/late.out")"

# A file `record` cannot write fails the script, naming it.
printf 'record %s\n' "$work/no-such-folder/x.replay" >"$work/unwritable.qa"
"$game" --data-dir "$(data)" --scene Game --script "$work/unwritable.qa" >/dev/null 2>"$work/unwritable.err"
code=$?
[ "$code" = 1 ] || fail "record to a missing folder: exit code $code, expected 1" "$work/unwritable.err"
grep -q "unwritable.qa:1: record: cannot open '$work/no-such-folder/x.replay': No such file or directory" \
  "$work/unwritable.err" || fail "record to a missing folder: no message naming it:" "$work/unwritable.err"

# The moment 1.5 s into the replay, pictured at the size it was played at.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$(data)" --replay "$work/run.replay" --screenshot "$work/shot.png" \
  --at 1.5 >/dev/null 2>"$work/shot.err" || fail "replay screenshot failed" "$work/shot.err"
size=$(od -An -tx1 -j16 -N8 "$work/shot.png" 2>/dev/null | tr -d ' \n')
[ "$size" = "00000640000002e4" ] || fail "replay screenshot: not a 1600x740 PNG (IHDR $size)"
exit "$failed"
