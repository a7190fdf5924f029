#!/usr/bin/env bash
# The best points are written the moment a run passes them, whole: the process killed in the
# middle of the run (SIGKILL, no quit hooks, no game over) leaves them in the preferences,
# and the next launch reads them, shows no "NEW BEST" for a lesser run and keeps them.
# Usage: best_points_survive.sh SLIMELANE_EXECUTABLE
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "$1"; echo "--- stderr"; cat "$data/.stderr" 2>/dev/null; exit 1; }
best() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("BestPoints"))' "$data/preferences.json" 2>/dev/null; }

printf '{"BestPoints":30}' > "$data/preferences.json"

# First launch: a run passes the stored 30 with a swipe of two merges (40), then plays on.
cat > "$data/first.qa" <<'QA'
click StartButton
frames 2
points on
traps none
board Water1 Water1 Fire1 Fire1 / . . . . / . . . . / . . . .
swipe left
expect points == 40
expect bestPoints == 40
wait 600
QA
"$game" --headless --data-dir "$data" --script "$data/first.qa" >/dev/null 2>"$data/.stderr" &
pid=$!
# Up to 120 s: a start under the sanitizers on a loaded machine is many times slower.
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  [ "$(best)" = 40 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$(best)" = 40 ] || fail "after the kill the preferences hold: $(cat "$data/preferences.json")"
leftovers=$(find "$data" -name '*preferences.json?*' | wc -l)
[ "$leftovers" = 0 ] || fail "the kill left $leftovers temporary or set-aside preference files"

# Second launch: the best is read; a lesser run shows it on the dump, no badge, writes nothing over it.
cat > "$data/second.qa" <<'QA'
click StartButton
frames 2
points on
expect bestPoints == 40
traps none
board Water1 Water1 . . / . . . . / . . . . / . . . .
swipe left
expect points == 10
damage 100
frames 2
expect endPopup.points == 10
expect newBestPoints == false
expect bestPoints == 40
QA
"$game" --headless --data-dir "$data" --script "$data/second.qa" >/dev/null 2>"$data/.stderr" ||
  fail "the second launch failed"
[ "$(best)" = 40 ] || fail "after the second launch the preferences hold: $(cat "$data/preferences.json")"
exit 0
