#!/usr/bin/env bash
# The simulator's paced players: a pace list plays every seed once per player and prints one
# totals row each; a paced game is the same whatever the thread count and never swipes faster
# than its pace; its shards merge into the run in one piece, and shards of two paces are
# refused; `--classic` plays with every play setting off; bad values are refused.
# Usage: sim_pace.sh SIMULATOR MERGE_SCRIPT PYTHON
set -u
sim=$1 merge=$2 python=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }

"$sim" --games 4 --seed 2 --cap 90 --pace idle,0.5,2,bot --error 0.2 --threads 2 > "$dir/table" ||
  fail "the pace table failed: $(cat "$dir/table")"
rows=$(awk '$1 ~ /^(idle|0\.5|2|bot)$/' "$dir/table" | wc -l)
[ "$rows" -eq 4 ] || fail "expected one row per player of the list:"$'\n'"$(cat "$dir/table")"

# Equal lines per seed with one thread and three (the wall times aside), and within the pace.
play() { "$sim" --games 6 --seed 1 --cap 120 --pace 1.5 --error 0.3 --json --threads "$1" "${@:2}"; }
play 1 > "$dir/one.jsonl" || fail "the paced run failed with one thread"
play 3 > "$dir/three.jsonl" || fail "the paced run failed with three threads"
"$python" -B - "$dir/one.jsonl" "$dir/three.jsonl" <<'PY' || exit 1
import json, sys
def lines(path):
    out = []
    for text in open(path):
        line = json.loads(text)
        for field in ("wallTime", "threads"):
            line.pop(field, None)
        out.append(line)
    return out
one, three = lines(sys.argv[1]), lines(sys.argv[2])
if one != three:
    sys.exit("the paced games differ between one thread and three")
games = [l for l in one if l["type"] == "game"]
totals = one[-1]
if len(games) != 6 or totals["player"] != "paced" or totals["pace"] != 1.5 or totals["error"] != 0.3:
    sys.exit("expected six paced games and their totals, got: " + json.dumps(totals))
for g in games:
    if g["swipes"] == 0 or g["swipes"] + g["rescues"] > 1.5 * g["gameTime"] + 1:
        sys.exit("a game outside its pace of 1.5 swipes a second: " + json.dumps(g))
    if not 0 < g["randomSwipes"] < g["swipes"]:
        sys.exit("a game without a share of random swipes: " + json.dumps(g))
PY

# Shards of a paced run merge into the run in one piece; a shard of another pace is refused.
play 2 --shard 1/2 > "$dir/a.jsonl" || fail "shard 1/2 failed"
play 2 --shard 2/2 > "$dir/b.jsonl" || fail "shard 2/2 failed"
"$python" -B "$merge" "$dir/b.jsonl" "$dir/a.jsonl" > "$dir/merged.jsonl" || fail "the merge failed"
"$python" -B - "$dir/one.jsonl" "$dir/merged.jsonl" <<'PY' || exit 1
import json, sys
def lines(path):
    out = []
    for text in open(path):
        line = json.loads(text)
        for field in ("wallTime", "threads"):
            line.pop(field, None)
        out.append(line)
    return out
if lines(sys.argv[1]) != lines(sys.argv[2]):
    sys.exit("the merged paced shards differ from the run in one piece")
PY
"$sim" --games 6 --seed 1 --cap 120 --pace 2 --error 0.3 --json --threads 2 --shard 2/2 > "$dir/other.jsonl" ||
  fail "the other pace's shard failed"
"$python" -B "$merge" "$dir/a.jsonl" "$dir/other.jsonl" > /dev/null 2> "$dir/err"
[ $? -eq 2 ] || fail "shards of two paces were not refused with exit code 2"
grep -q '"pace"' "$dir/err" || fail "the refusal does not name the pace: $(cat "$dir/err")"

# The classic game: the rescue off, so the bot never taps SHAKE.
"$sim" --games 3 --seed 1 --cap 300 --classic --json > "$dir/classic.jsonl" || fail "the classic run failed"
"$python" -B - "$dir/classic.jsonl" <<'PY' || exit 1
import json, sys
lines = [json.loads(text) for text in open(sys.argv[1])]
totals = lines[-1]
if totals["classic"] is not True or totals["rescue"] is not False:
    sys.exit("the classic run's totals: " + json.dumps(totals))
if any(l["rescues"] for l in lines if l["type"] == "game"):
    sys.exit("a classic game used the rescue")
PY

for bad in "" "0" "-1" "x" "1,,2" "1," "61" "fast"; do
  "$sim" --games 1 --cap 1 --pace "$bad" > /dev/null 2> "$dir/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "--pace '$bad' gave exit code $rc, expected 2"
  grep -q -- "--pace" "$dir/err" || fail "--pace '$bad': the error does not name the option: $(cat "$dir/err")"
done
for bad in "--error 1.5" "--error 0.2" "--pace 1 --idle"; do
  # shellcheck disable=SC2086
  "$sim" --games 1 --cap 1 $bad > /dev/null 2>&1
  [ $? -eq 2 ] || fail "'$bad' was not refused with exit code 2"
done
exit 0
