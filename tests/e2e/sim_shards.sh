#!/usr/bin/env bash
# A simulator run cut into shards and merged again is the run played in one piece: the same
# games' lines (state hashes included) and the same totals, the machines' wall times and
# thread counts aside. The shards play the documented parts of the seed list, and a bad
# --shard or an incomplete set of shards is refused with exit code 2.
# Usage: sim_shards.sh SIMULATOR MERGE_SCRIPT PYTHON
set -u
sim=$1 merge=$2 python=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }
play() { "$sim" --games 7 --seed 3 --cap 60 --json "$@"; }

play --threads 3 > "$dir/one.jsonl" || fail "the one-piece run failed"
play --threads 1 --shard 1/2 > "$dir/a.jsonl" || fail "shard 1/2 failed"
play --threads 2 --shard 2/2 > "$dir/b.jsonl" || fail "shard 2/2 failed"
"$python" -B "$merge" "$dir/b.jsonl" "$dir/a.jsonl" > "$dir/merged.jsonl" || fail "the merge failed"

# Equal line by line once the fields that tell the machines apart are left out.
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
one, merged = lines(sys.argv[1]), lines(sys.argv[2])
if [l["seed"] for l in one if l["type"] == "game"] != list(range(3, 10)):
    sys.exit("the one-piece run does not play seeds 3 to 9")
if one != merged:
    for a, b in zip(one, merged):
        if a != b:
            print("one piece:", json.dumps(a)); print("merged:   ", json.dumps(b))
    sys.exit("the merged shards differ from the run in one piece")
PY

# Which seeds each shard plays: the list cut into N contiguous parts, I from 1.
expect_played() {  # SHARD FIRST LAST
  local got
  got=$("$sim" --games 7 --seed 3 --cap 1 --json --shard "$1" | tail -1 |
        "$python" -c 'import json,sys; p=json.load(sys.stdin)["played"]; print(p and "%d..%d" % (p["first"], p["last"]))')
  [ "$got" = "$2" ] || fail "--shard $1 of seeds 3 to 9 played $got, expected $2"
}
expect_played 1/3 3..4
expect_played 2/3 5..6
expect_played 3/3 7..9
expect_played 1/1 3..9
expect_played 8/8 9..9
expect_played 1/8 None

for bad in 3/2 0/0 0/2 1/0 2 x/2 1/x -1/2 "1/2/3" ""; do
  "$sim" --games 2 --cap 1 --shard "$bad" > /dev/null 2> "$dir/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "--shard '$bad' gave exit code $rc, expected 2"
  grep -q -- "--shard" "$dir/err" || fail "--shard '$bad': the error does not name the option: $(cat "$dir/err")"
done

"$python" -B "$merge" "$dir/a.jsonl" > /dev/null 2> "$dir/err"
[ $? -eq 2 ] || fail "a merge without shard 2 of 2 was not refused with exit code 2"
grep -q "missing \[2\]" "$dir/err" || fail "the refusal does not name the missing shard: $(cat "$dir/err")"
"$python" -B "$merge" "$dir/a.jsonl" "$dir/a.jsonl" "$dir/b.jsonl" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a merge with shard 1 twice was not refused with exit code 2"
head -n 2 "$dir/b.jsonl" > "$dir/cut.jsonl"
"$python" -B "$merge" "$dir/a.jsonl" "$dir/cut.jsonl" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a shard cut short (no totals) was not refused with exit code 2"
exit 0
