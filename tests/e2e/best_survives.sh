#!/usr/bin/env bash
# A new best is written when the end popup opens, at once and whole: the process killed right
# after (SIGKILL, no quit hooks) leaves it in the save file, and the next launch of the game
# reads it, shows it on the end popup of its next run, and writes nothing over it.
# Usage: best_survives.sh SLIMELANE_EXECUTABLE
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "$1"; echo "--- stderr"; cat "$data/.stderr" 2>/dev/null; exit 1; }

printf '{"highSlimeSaveCount":4}' > "$data/CliffSaveFile"

# First launch: a run that saves 9 and loses, then plays on for a long while.
cat > "$data/first.qa" <<'QA'
click StartButton
frames 2
saved 9
damage 100
expect popup == EndPopup
wait 600
QA
"$game" --headless --data-dir "$data" --script "$data/first.qa" >/dev/null 2>"$data/.stderr" &
pid=$!
# Up to 120 s: a start under the sanitizers on a loaded machine is many times slower.
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  [ "$(cat "$data/CliffSaveFile" 2>/dev/null)" = '{"highSlimeSaveCount":9}' ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$(cat "$data/CliffSaveFile")" = '{"highSlimeSaveCount":9}' ] ||
  fail "after the kill the save file holds: $(cat "$data/CliffSaveFile")"
leftovers=$(find "$data" -name '*CliffSaveFile?*' | wc -l)
[ "$leftovers" = 0 ] || fail "the kill left $leftovers temporary or set-aside save files"

# Second launch: the best is read, shown on the end popup, and a lesser run writes nothing.
cat > "$data/second.qa" <<'QA'
click StartButton
frames 2
expect best == 9
saved 3
damage 100
expect endPopup.saved == 3
expect endPopup.best == 9
expect highScore == false
QA
"$game" --headless --data-dir "$data" --script "$data/second.qa" >/dev/null 2>"$data/.stderr" ||
  fail "the second launch failed"
[ "$(cat "$data/CliffSaveFile")" = '{"highSlimeSaveCount":9}' ] ||
  fail "after the second launch the save file holds: $(cat "$data/CliffSaveFile")"
exit 0
