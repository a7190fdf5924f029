#!/usr/bin/env bash
# The window's history and its replays, on SDL's dummy display: an unreadable history file is
# set aside and rebuilt from the archive's replays with the runs as they were first recorded;
# --watch plays a replay in the window until the viewer leaves or the game is told to quit,
# and refuses one of another version with exit 2.
# Usage: watch_rebuild.sh SLIMELANE_EXECUTABLE
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$1"; shift; [ $# -gt 0 ] && cat "$@"; failed=1; }
window() { SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --mute "$@"; }
# The records' own numbers, one line each, without the dates and file names that differ.
runs() { grep -E '"(wave|saved|blocks|playSeconds|startStep|endStep|abandoned)"' "$1" | tr -d ' ,' | paste -sd ' '; }

# Two runs to their game over, the history kept, recorded into a data directory's archive.
cat >"$work/runs.qa" <<'QA'
history on
game nextwave
wait 1.5
saved 5
complete 1
damage 100
expect state == End
click RestartButton
wait 2
damage 100
expect history.runsPlayed == 2
QA
data="$work/data"
mkdir -p "$data/replays"
archived="$data/replays/run-20261224-101500-0000002a.jsonl"
"$game" --data-dir "$work/script" --script "$work/runs.qa" --scene Game --seed 42 --record "$archived" \
  >"$work/script.out" 2>&1 || fail "the recorded script failed" "$work/script.out"

# An unreadable history: set aside, and rebuilt with both runs, naming the replay they are in.
echo "not a history" >"$data/history.json"
window --data-dir "$data" --scene Title --seconds 1 2>"$work/rebuild.err" || fail "the window session failed" "$work/rebuild.err"
ls "$data"/history.json.corrupt-* >/dev/null 2>&1 || fail "the unreadable history was not set aside" <(ls "$data")
grep -q '"runsPlayed": 2' "$data/history.json" || fail "the history was not rebuilt with both runs" "$data/history.json"
[ "$(runs "$data/history.json")" = "$(runs "$work/script/history.json")" ] ||
  fail "the rebuilt runs differ from the recorded ones" "$data/history.json" "$work/script/history.json"
grep -q '"replay": "run-20261224-101500-0000002a.jsonl"' "$data/history.json" ||
  fail "the rebuilt runs do not name their replay" "$data/history.json"
[ -f "$archived" ] || fail "the best run's replay left the archive"

# Watching: runs until told to quit, and writes nothing of the player's.
before=$(cat "$data/history.json")
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --mute --data-dir "$data" --watch "$archived" 2>"$work/watch.err" &
pid=$!
# Told to quit once it is watching (up to a minute on a loaded machine).
for _ in $(seq 1 600); do grep -q "watching .*run-20261224-101500" "$data/slimelane.log" && break; sleep 0.1; done
sleep 0.5
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "watching ended with exit $code" "$work/watch.err"
grep -q "watching .*run-20261224-101500-0000002a.jsonl from step 0" "$data/slimelane.log" ||
  fail "the replay was not watched" "$data/slimelane.log"
[ "$(cat "$data/history.json")" = "$before" ] || fail "watching changed the player's history" "$data/history.json"

# A replay of another version is refused before the window plays it.
sed '1s/"game":"[^"]*"/"game":"0.0.0-other"/' "$archived" >"$work/other.jsonl"
window --data-dir "$data" --watch "$work/other.jsonl" >/dev/null 2>"$work/other.err"
[ $? -eq 2 ] && grep -q "0.0.0-other" "$work/other.err" ||
  fail "a replay of another version: expected exit 2 and the reason" "$work/other.err"

exit $failed
