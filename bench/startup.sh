#!/usr/bin/env bash
# The start-up benchmark: how long from exec to the first presented frame of the title, in a
# window and headless, with the game's own breakdown of the phases.
#
# Each run starts the game with --startup-report, which prints the phases as one JSON line at
# the first presented frame of the scene the start settles on (the title; headless, its first
# step) and quits. A small launcher reads the monotonic clock just before exec and hands the
# reading over in SLIMELANE_EXEC_TIME, so the report counts from exec (the dynamic loader
# included), not from main(). The whole command (exec to exit: the start, one frame and the
# quit) is timed from outside as well.
#
# Each mode keeps one data directory over its runs, as a player's second start finds it (the
# first run, which makes the files, is a warm-up and is not counted); RUNS runs are counted.
# The window runs need a display (DISPLAY); without one they are skipped. The window runs
# play sound as a player's would (a machine without a sound card tries and gives up).
#
# Usage: bench/startup.sh [--readme] SLIMELANE_EXECUTABLE [RUNS (10)] [extra game options...]
# Prints, per mode, the median, min and max to the first frame and of the whole command, and
# the median of every phase. With --readme it also writes what it printed, under a line with
# the processor, the date and the load, into bench/README.md between the comments
# <!-- startup:results --> and <!-- startup:end -->.
set -euo pipefail
readme=""
if [[ ${1:-} == --readme ]]; then
  readme="$(cd "$(dirname "$0")" && pwd)/README.md"
  shift
fi
game=$1
runs=${2:-10}
shift $(( $# >= 2 ? 2 : 1 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$readme" "$game" "$runs" "$work" "$@" <<'PY'
import datetime, json, os, statistics, subprocess, sys, time

readme, game, runs, work, extra = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5:]
printed = []
def say(text):
    print(text)
    printed.append(text)

def load():
    with open("/proc/loadavg", encoding="utf-8") as avg:
        return " / ".join(avg.read().split()[:3])

def machine():
    names = [line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo", encoding="utf-8") if line.startswith("model name")]
    return f"{names[0]} × {len(names)}" if names else "unknown processor"

load_before = load()
LAUNCH = ("import os, sys, time\n"
          "os.environ['SLIMELANE_EXEC_TIME'] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))\n"
          "os.execv(sys.argv[1], sys.argv[1:])\n")
modes = [("headless", ["--headless"])]
if os.environ.get("DISPLAY"):
    modes.insert(0, ("window", []))
else:
    say("window: skipped (no DISPLAY)")

def run(mode_args, data):
    command = [sys.executable, "-c", LAUNCH, game, "--data-dir", data, "--startup-report", *mode_args, *extra]
    start = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, timeout=60)
    whole = (time.monotonic() - start) * 1000
    report = next((json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")), None)
    if done.returncode != 0 or report is None:
        sys.exit(f"{' '.join(command)}: exit {done.returncode}\n{done.stderr}")
    return report, whole

def spread(values):
    return f"median {statistics.median(values):.0f} ms (min {min(values):.0f}, max {max(values):.0f})"

for name, mode_args in modes:
    data = os.path.join(work, name)
    run(mode_args, data)  # warm-up: makes the data directory's files
    reports, wholes = [], []
    for _ in range(runs):
        report, whole = run(mode_args, data)
        reports.append(report)
        wholes.append(whole)
    firsts = [r["total_ms"] for r in reports]
    say(f"{name}: exec to first frame {spread(firsts)}; whole command (exec to exit) {spread(wholes)}; "
          f"{runs} runs, from {reports[0]['from']}")
    phases = {}
    for r in reports:
        for p in r["phases"]:
            phases.setdefault(p["name"], []).append(p["ms"])
    for phase, values in phases.items():
        say(f"  {phase:<52} {statistics.median(values):7.1f} ms")

if readme:
    head = (f"Measured by `bench/startup.sh --readme` on {datetime.date.today().isoformat()}: {machine()}, load "
            f"{load_before} at the start, {load()} at the end (1, 5 and 15 minutes); `{os.path.relpath(game)}`, "
            f"{runs} runs a mode{(' with ' + ' '.join(extra)) if extra else ''}.")
    lines = open(readme, encoding="utf-8").read().split("\n")
    begin, end = lines.index("<!-- startup:results -->"), lines.index("<!-- startup:end -->")
    lines[begin + 1:end] = [head, "", "```", *printed, "```"]
    open(readme, "w", encoding="utf-8").write("\n".join(lines))
PY
