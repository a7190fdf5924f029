#!/usr/bin/env bash
# Two application runs on one data directory: the first plays 125 s and writes the run event
# and the 2-minute milestone to the outbox once; the second plays 10 s and adds its run event
# and no milestone.
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "$1"; echo "--- outbox"; cat "$data/analytics-outbox.jsonl" 2>/dev/null; exit 1; }

play() {  # play SECONDS
  printf 'click StartButton\nframes 2\nwait %s\n' "$1" > "$data/play.qa"
  "$game" --headless --data-dir "$data" --script "$data/play.qa" >/dev/null 2>"$data/.stderr" ||
    fail "the run of $1 s failed: $(cat "$data/.stderr")"
}
count() { grep -c "\"call\":\"$1\",\"eventToken\":\"$2\"" "$data/analytics-outbox.jsonl"; }

play 125
[ "$(count trackEvent t8kd0e)" = 1 ] || fail "first run: expected one run event"
[ "$(count trackEvent b2qmxa)" = 1 ] || fail "first run: expected one 2-minute milestone"
[ "$(grep -c '"eventName":"SESSION_TIME_2_MIN"' "$data/analytics-outbox.jsonl")" = 1 ] ||
  fail "first run: expected one 2-minute app event"
grep -q '"SessionTime_2_Send": 1' "$data/preferences.json" || fail "first run: no sent-mark"

play 10
[ "$(count trackEvent t8kd0e)" = 2 ] || fail "second run: expected a second run event"
[ "$(count trackEvent b2qmxa)" = 1 ] || fail "second run: the 2-minute milestone went again"
[ "$(grep -c '"eventToken":"z5wyjc"' "$data/analytics-outbox.jsonl")" = 0 ] || fail "second run: a 5-minute milestone"
# Every line is whole JSON.
python3 -c 'import json,sys; [json.loads(l) for l in open(sys.argv[1])]' "$data/analytics-outbox.jsonl" ||
  fail "the outbox holds a line that is not JSON"
exit 0
