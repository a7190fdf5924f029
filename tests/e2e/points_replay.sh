#!/usr/bin/env bash
# Replays of runs with points: a recorded run that kept its points plays back to its state
# hash (the points are in it); a replay whose header has no points setting (one recorded
# before the points were kept) plays without them; a header with a points setting that is
# not true or false is refused by name.
# Usage: points_replay.sh SLIMELANE_EXECUTABLE
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$1"; shift; [ $# -gt 0 ] && cat "$@"; failed=1; }
last_hash() { grep -o '"stateHash":"[0-9a-f]\{16\}"' "$1" | tail -n 1 | cut -d'"' -f4; }
data() { mktemp -d -p "$work"; }

printf 'points on\nrescue on\nbot 30\ndump\n' >"$work/points.qa"
"$game" --data-dir "$(data)" --scene Game --seed 11 --script "$work/points.qa" --record "$work/points.replay" \
  >"$work/script.out" 2>"$work/script.err" || fail "the recorded script failed" "$work/script.err"
grep -q '"points":[1-9]' "$work/script.out" || fail "the bot's run made no points:" "$work/script.out"
expected=$(last_hash "$work/script.out")
"$game" --headless --data-dir "$(data)" --replay "$work/points.replay" >"$work/replay.out" 2>"$work/replay.err" ||
  fail "replay of the points run failed" "$work/replay.err"
[ "$(last_hash "$work/replay.out")" = "$expected" ] ||
  fail "replay: ended on $(last_hash "$work/replay.out"), the script on $expected"
grep -q '"points":[1-9]' "$work/replay.out" || fail "the replay shows no points:" "$work/replay.out"

# The header as an older game wrote it: no points member (a run that began with the points off
# writes none either: the member is written only when on).
sed '1s/,"points":false//' "$work/points.replay" >"$work/old.replay"
grep -q '"points"' <(head -n 1 "$work/old.replay") && fail "the header still names the points"
"$game" --headless --data-dir "$(data)" --replay "$work/old.replay" >"$work/old.out" 2>"$work/old.err" ||
  fail "a header without the points setting was refused" "$work/old.err"
[ "$(last_hash "$work/old.out")" = "$expected" ] || fail "old header: ended on $(last_hash "$work/old.out")"

sed '1s/"settings":{/"settings":{"points":"yes",/' "$work/points.replay" >"$work/bad.replay"
"$game" --headless --data-dir "$(data)" --replay "$work/bad.replay" >/dev/null 2>"$work/bad.err"
code=$?
[ "$code" = 2 ] || fail "bad points setting: exit code $code, expected 2" "$work/bad.err"
grep -q "line 1: /settings/points: expected true or false" "$work/bad.err" ||
  fail "bad points setting: no message naming it:" "$work/bad.err"
exit $failed
