#!/usr/bin/env bash
# The kill table: a recorded run killed outright (SIGKILL) at a random moment leaves a replay
# that plays back to its last whole step, and there it is the run that was killed.
#
# Each kill starts a headless QA run with the board bot playing (the player's play settings:
# buffer and rescue on) for GAME_SECONDS of game time and records it, kills it after a random
# part of the time a whole run takes, then plays the cut file back with --replay. The replay
# must exit 0, warn that it has no end line, and end on the state hash the uninterrupted run of
# the same seed had at that step. The reference is the complete recording of that run (which
# must itself replay to the run's end hash), played back only to the cut file's last step: the
# recording is flushed at the same game times whether or not the run is later killed, so every
# whole line the kill left is also a line of the complete file, byte for byte (checked too).
#
# The lost game time is the game time the killed copy had reached minus that of the last step
# its file kept (the time scale is 1, so a step is 1/60 s). The reached step is the frame of the
# last whole dump the copy printed: the bot plays a quarter of a second between dumps, so the
# copy had got at most 16 steps further (the figures are low by at most 0.27 s).
#
# Usage: replay_kills.sh SLIMELANE_EXECUTABLE [KILLS (100)] [GAME_SECONDS (600)]
# Prints one line per kill and the lost time's median and maximum; exits 1 if any kill fails.
set -u
game=$1
kills=${2:-100}
seconds=${3:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "kill $k: $1"; shift; [ $# -gt 0 ] && head -c 2000 "$@"; failed=1; }
last_hash() { grep -o '"stateHash":"[0-9a-f]\{16\}"' "$1" | tail -n 1 | cut -d'"' -f4; }
last_frame() { grep -o '"frame":[0-9]*' "$1" | tail -n 1 | cut -d: -f2; }
now_ns() { date +%s%N; }
seeds=(7 4242 90001)

# The bot plays in quarters of a second with a dump after each: the dumps (flushed as they are
# written) say how far a killed copy had got.
{ printf 'buffer on\nrescue on\n'; for _ in $(seq 1 $(( seconds * 4 ))); do printf 'bot 0.25\ndump\n'; done; } \
  >"$work/run.qa"

# The uninterrupted run of each seed: its recording, end step, end hash and wall time.
declare -A end_step wall_ns
for seed in "${seeds[@]}"; do
  k=ref$seed
  start=$(now_ns)
  "$game" --data-dir "$(mktemp -d -p "$work")" --scene Game --seed "$seed" --script "$work/run.qa" \
    --record "$work/full$seed.replay" >"$work/full$seed.out" 2>"$work/full$seed.err" ||
    { fail "the uninterrupted run of seed $seed failed" "$work/full$seed.err"; exit 1; }
  wall_ns[$seed]=$(( $(now_ns) - start ))
  hash=$(last_hash "$work/full$seed.out")
  end_step[$seed]=$(tail -n 1 "$work/full$seed.replay" | grep -o '^{"end":[0-9]*' | cut -d: -f2)
  tail -n 1 "$work/full$seed.replay" | grep -q "\"hash\":\"$hash\"}$" ||
    fail "seed $seed: the recording's end line is not the run's hash $hash"
  "$game" --data-dir "$(mktemp -d -p "$work")" --replay "$work/full$seed.replay" >"$work/check.out" 2>"$work/check.err" ||
    fail "seed $seed: the complete recording does not replay" "$work/check.err"
  [ "$(last_hash "$work/check.out")" = "$hash" ] || fail "seed $seed: the complete recording replays elsewhere"
  echo "seed $seed: $seconds s of game time, end step ${end_step[$seed]}, hash $hash, $(( wall_ns[$seed] / 1000000 )) ms"
done
[ "$failed" = 0 ] || exit 1

lost_ms=()
printf '%5s %6s %8s %10s %10s %8s\n' kill seed "kill ms" "reached" "kept step" "lost s"
for k in $(seq 1 "$kills"); do
  seed=${seeds[$(( (k - 1) % ${#seeds[@]} ))]}
  cut=$work/cut$k.replay
  # A moment in the whole run's wall time, from 1 ms to near its end.
  total_ms=$(( wall_ns[$seed] * 95 / 100 / 1000000 ))
  delay_ms=$(( 1 + (RANDOM * 32768 + RANDOM) % total_ms ))
  start=$(now_ns)
  "$game" --data-dir "$(mktemp -d -p "$work")" --scene Game --seed "$seed" --script "$work/run.qa" \
    --record "$cut" >"$work/killed.out" 2>/dev/null &
  pid=$!
  sleep "$(printf '%d.%03d' $(( delay_ms / 1000 )) $(( delay_ms % 1000 )))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  killed_ns=$(( $(now_ns) - start ))
  if [ ! -s "$cut" ]; then
    # Killed while starting, before the recording had its header: no run to lose.
    printf '%5d %6d %8d %10s %10s %8s\n' "$k" "$seed" "$(( killed_ns / 1000000 ))" - - "no file"
    continue
  fi
  if tail -n 1 "$cut" | grep -q '^{"end":'; then
    # Finished before the kill: nothing to learn from it.
    printf '%5d %6d %8d %10s %10s %8s\n' "$k" "$seed" "$(( killed_ns / 1000000 ))" - - finished
    continue
  fi

  # The whole lines the kill left (a torn last line is not one) and the last step among them.
  whole=$(( $(wc -l <"$cut") ))
  kept=$(head -n "$whole" "$cut" | grep -o '^{"step":[0-9]*' | tail -n 1 | cut -d: -f2)
  kept=${kept:-0}
  head -n "$whole" "$cut" | cmp -s - <(head -n "$whole" "$work/full$seed.replay") ||
    fail "the cut file's whole lines are not the complete recording's first $whole lines"

  "$game" --data-dir "$(mktemp -d -p "$work")" --replay "$cut" >"$work/cut.out" 2>"$work/cut.err"
  code=$?
  [ "$code" = 0 ] || fail "replay of the cut file: exit code $code" "$work/cut.err"
  grep -q "no end line (the recording was cut off): it plays to step $kept and its final hash is not checked" \
    "$work/cut.err" || fail "replay of the cut file: no warning that it plays to step $kept" "$work/cut.err"

  # The reference: the complete recording up to and with step $kept, played back.
  awk -v kept="$kept" 'NR == 1 { print; next }
    match($0, /^\{"step":[0-9]+/) { if (substr($0, 9, RLENGTH - 8) + 0 <= kept) print }' \
    "$work/full$seed.replay" >"$work/ref.replay"
  "$game" --data-dir "$(mktemp -d -p "$work")" --replay "$work/ref.replay" >"$work/ref.out" 2>"$work/ref.err" ||
    fail "replay of the reference: failed" "$work/ref.err"
  got=$(last_hash "$work/cut.out")
  want=$(last_hash "$work/ref.out")
  [ -n "$got" ] && [ "$got" = "$want" ] ||
    fail "the cut file ends on state hash '$got', the uninterrupted run had '$want' at step $kept"
  [ "$(last_frame "$work/cut.out")" = "$kept" ] ||
    fail "the cut file's replay ends at frame $(last_frame "$work/cut.out"), not step $kept"

  estimated=$(grep '}$' "$work/killed.out" | grep -o '"frame":[0-9]*' | tail -n 1 | cut -d: -f2)
  estimated=${estimated:-0}
  lost=$(( estimated > kept ? (estimated - kept) * 1000 / 60 : 0 ))
  lost_ms+=("$lost")
  printf '%5d %6d %8d %10d %10d %8s\n' "$k" "$seed" "$(( killed_ns / 1000000 ))" "$estimated" "$kept" \
    "$(printf '%d.%03d' $(( lost / 1000 )) $(( lost % 1000 )))"
done

if [ "${#lost_ms[@]}" -gt 0 ]; then
  sorted=($(printf '%s\n' "${lost_ms[@]}" | sort -n))
  n=${#sorted[@]}
  median=${sorted[$(( (n - 1) / 2 ))]}
  max=${sorted[$(( n - 1 ))]}
  echo "lost game time over $n kills: median $(( median / 1000 )).$(printf '%03d' $(( median % 1000 ))) s," \
    "max $(( max / 1000 )).$(printf '%03d' $(( max % 1000 ))) s"
fi
[ "${#lost_ms[@]}" -gt 0 ] || { echo "no kill left a cut run to check"; failed=1; }
[ "$failed" = 0 ] && echo "every cut file replayed to the uninterrupted run's hash at its last step"
exit "$failed"
