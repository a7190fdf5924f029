#!/usr/bin/env bash
# --startup-report: the game prints the start's phases as one JSON line once the title's first
# step has run (headless), then quits with exit code 0, the phases adding up to the total;
# given the launcher's clock reading in SLIMELANE_EXEC_TIME it counts from exec, otherwise
# from main(). The breakdown is in the log as well.
# Usage: startup_report.sh SLIMELANE_EXECUTABLE
set -u
game=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

check() {  # check NAME EXPECTED_FROM [VAR=VALUE...]
  local name=$1 from=$2; shift 2
  env "$@" "$game" --headless --data-dir "$root/$name" --startup-report >"$root/$name.out" 2>"$root/$name.err"
  local code=$?
  [ $code -eq 0 ] || { echo "$name: exit $code"; cat "$root/$name.err"; failed=1; return; }
  python3 - "$root/$name.out" "$from" <<'PY' || failed=1
import json, sys
lines = [l for l in open(sys.argv[1]).read().splitlines() if l.strip()]
assert len(lines) == 1, f"expected one line, got {lines}"
report = json.loads(lines[0])
assert report["presented"] is True, report
assert report["from"] == sys.argv[2], report
names = [p["name"] for p in report["phases"]]
assert names[-1] == "first step", names
assert ("exec to main" in names) == (sys.argv[2] == "exec"), names
total = sum(p["ms"] for p in report["phases"])
assert abs(total - report["total_ms"]) < 0.01, (total, report["total_ms"])
assert 0 < report["total_ms"] < 60000, report
PY
  grep -q "start-up .* ms to the first presented frame" "$root/$name/slimelane.log" ||
    { echo "$name: no start-up line in the log"; failed=1; }
}

check from-main main
check from-exec exec SLIMELANE_EXEC_TIME="$(python3 -c 'import time; print(time.clock_gettime_ns(time.CLOCK_MONOTONIC))')"
[ $failed -eq 0 ] && echo "startup_report: ok"
exit $failed
