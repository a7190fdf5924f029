#!/usr/bin/env bash
# Two copies of the game on one data directory: the first holds the directory's lock for its
# whole life; a second one started meanwhile says so on its error output and in the log, exits
# with code 2 and writes nothing, so it cannot put its older best or preferences over the
# first one's. The lock goes with the process that held it, even when it is killed.
# Usage: one_copy_per_data_dir.sh SLIMELANE_EXECUTABLE
set -u
game=$1
data=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill -KILL "$first" 2>/dev/null; rm -rf "$data"' EXIT
fail() { echo "$1"; for f in first second third; do echo "--- $f stderr"; cat "$data/.$f" 2>/dev/null; done; exit 1; }

printf '{"highSlimeSaveCount":50}' > "$data/CliffSaveFile"
printf '{"BGVolume":0}' > "$data/preferences.json"

# The first copy idles at the title, in a window on SDL's dummy display.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --mute --window 320x180 --seconds 60 \
  >/dev/null 2>"$data/.first" &
first=$!
# Up to 120 s: a start under the sanitizers on a loaded machine is many times slower.
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  [ "$(cat "$data/slimelane.lock" 2>/dev/null)" = "$first" ] && break
  kill -0 "$first" 2>/dev/null || { fail "the first copy ended early"; break; }
  sleep 0.05
done
[ "$(cat "$data/slimelane.lock" 2>/dev/null)" = "$first" ] || fail "the lock file does not name the first copy"

# A temporary file of a save under way in the first copy: the second copy leaves it alone.
printf 'half' > "$data/.CliffSaveFile.tmp-$first"

# The second copy would switch the music on and play a run that saves 10.
cat > "$data/play.qa" <<'QA'
click MusicOffButton
click StartButton
frames 2
saved 10
damage 100
QA
"$game" --headless --data-dir "$data" --script "$data/play.qa" >/dev/null 2>"$data/.second"
code=$?
kill -0 "$first" 2>/dev/null || fail "the first copy ended before the second one was checked"
[ "$code" = 2 ] || fail "the second copy exited with $code, expected 2"
grep -qF "is in use by another copy of the game (process $first)" "$data/.second" ||
  fail "the second copy's error output does not name the copy in the way"
grep -q "\[error\] cannot start: the data directory .* is in use by another copy" "$data/slimelane.log" ||
  fail "the log does not tell why the second copy stopped"
[ "$(cat "$data/CliffSaveFile")" = '{"highSlimeSaveCount":50}' ] ||
  fail "the second copy changed the save file: $(cat "$data/CliffSaveFile")"
python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1])).get("BGVolume") != 0)' "$data/preferences.json" ||
  fail "the second copy switched the music back on: $(cat "$data/preferences.json")"
[ -e "$data/.CliffSaveFile.tmp-$first" ] || fail "the second copy removed the first one's temporary file"

# Killed, the first copy leaves no lock behind: the next copy plays, and its lesser run keeps
# the best. The killed copy's temporary file is stale now, and the next copy removes it.
kill -KILL "$first"
wait "$first" 2>/dev/null
first_pid=$first
first=
cat > "$data/next.qa" <<'QA'
expect musicOn == false
click StartButton
frames 2
expect best == 50
saved 10
damage 100
expect endPopup.best == 50
QA
"$game" --headless --data-dir "$data" --script "$data/next.qa" >/dev/null 2>"$data/.third" ||
  fail "the copy started after the first one ended failed"
[ "$(cat "$data/CliffSaveFile")" = '{"highSlimeSaveCount":50}' ] ||
  fail "after the third copy the save file holds: $(cat "$data/CliffSaveFile")"
[ ! -e "$data/.CliffSaveFile.tmp-$first_pid" ] || fail "the stale temporary file of the killed copy is still there"
exit 0
