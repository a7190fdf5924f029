#!/usr/bin/env bash
# The balance simulator plays each seed's game the same way however many threads share the
# games: one thread and eight give the same line per seed (the wall time aside), state hash
# included.
set -u
sim=$1
run() {
  "$sim" --games 8 --seed 1 --cap 120 --threads "$1" | awk '$1 ~ /^[0-9]+$/ { $9 = ""; print }'
}
one=$(run 1) || { echo "the simulator failed with one thread"; exit 1; }
eight=$(run 8) || { echo "the simulator failed with eight threads"; exit 1; }
[ "$(printf '%s\n' "$one" | wc -l)" -eq 8 ] || { echo "expected 8 games:"; echo "$one"; exit 1; }
if [ "$one" != "$eight" ]; then
  echo "the games differ between one thread and eight:"; diff <(echo "$one") <(echo "$eight"); exit 1
fi
