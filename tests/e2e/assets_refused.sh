#!/usr/bin/env bash
# An asset folder with one thing broken stops the start: exit code 2 and one line on stderr,
# "slimelane: cannot start: FILE: /pointer: problem", naming the file and the field. Each case
# copies assets/ to a fresh folder, breaks one thing and starts the game scene with --assets.
# Usage: assets_refused.sh SLIMELANE_EXECUTABLE
set -u
game=$1
source_assets="$(dirname "$0")/../../assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# set_json FILE POINTER VALUE: writes the JSON VALUE at the JSON pointer of FILE.
set_json() {
  python3 - "$@" <<'EOF'
import json, sys
path, pointer, value = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
with open(path) as f:
    root = json.load(f)
steps = [s.replace("~1", "/").replace("~0", "~") for s in pointer.split("/")[1:]]
node = root
for step in steps[:-1]:
    node = node[int(step)] if isinstance(node, list) else node[step]
last = steps[-1]
if isinstance(node, list):
    node[int(last)] = value
else:
    node[last] = value
with open(path, "w") as f:
    json.dump(root, f)
EOF
}

# check NAME EXPECTED [ARGS...]: runs the game on "$work/assets" and checks the refusal.
check() {
  local name=$1 expected=$2; shift 2
  "$game" --headless --data-dir "$work/data" --assets "$work/assets" --scene Game --seconds 0 "$@" \
    >"$work/.stdout" 2>"$work/.stderr"
  local code=$?
  local lines bad=0
  lines=$(wc -l <"$work/.stderr")
  if [ "$code" != 2 ]; then
    echo "$name: exit code $code, expected 2"; bad=1
  elif [ "$lines" != 1 ] || ! grep -qF -- "$expected" "$work/.stderr" ||
       ! grep -q "^slimelane: cannot start: " "$work/.stderr"; then
    echo "$name: expected one line naming '$expected'"; bad=1
  fi
  if [ "$bad" != 0 ]; then failed=1; echo "--- stderr"; head -c 2000 "$work/.stderr"; echo; fi
}

fresh() {
  rm -rf "$work/assets" "$work/data"
  cp -r "$source_assets" "$work/assets"
}

# Clips the builders play by a fixed name: the missing file is named.
for key in block/Idle block/Appear block/Complete block/Fly slime/Idle slime/Walk slime/Die slime/DieText \
           trap/Idle trap/Appear trap/Fix ui/ButtonPress ui/NewBestPop ui/NewBestStar ui/BestPulse ui/HealthBarPop; do
  fresh
  rm "$work/assets/anim/$key.json"
  check "without anim/$key.json" "anim/$key.json: /: missing"
done

# Clips the effects file names: the field that names the missing clip.
while read -r key field; do
  fresh
  rm "$work/assets/anim/$key.json"
  check "without anim/$key.json" "scenes/Effects.json: $field: no animation clip '$key'"
done <<'EOF'
fx/MergeSparkle /effects/0/clip
fx/CompletionBurst /effects/1/clip
fx/FlightLanding /effects/2/clip
fx/Repair /effects/3/clip
fx/SlimeSaved /effects/4/clip
fx/SlimeDying /effects/5/clip
deco/BirdFlap /birds/clip
deco/CloudBob /clouds/clip
deco/CatIdle /cat/clips/Idle
deco/CatTouch /cat/clips/Touch
deco/CatSleep /cat/clips/Sleep
EOF

# Fields set to a wrong value: FILE POINTER JSON-VALUE EXPECTED-TEXT.
while IFS='|' read -r file pointer value expected; do
  [ -n "$file" ] || continue
  fresh
  set_json "$work/assets/$file" "$pointer" "$value"
  check "$file $pointer = $value" "$expected"
done <<'EOF'
scenes/Effects.json|/cat/clips/Touch|""|scenes/Effects.json: /cat/clips/Touch: expected a clip
scenes/Effects.json|/cat/clips/Touch|"deco/CatPurr"|scenes/Effects.json: /cat/clips/Touch: no animation clip 'deco/CatPurr'
scenes/Effects.json|/effects/3/clip|"fx/Nope"|scenes/Effects.json: /effects/3/clip: no animation clip 'fx/Nope'
scenes/Effects.json|/birds/clip|""|scenes/Effects.json: /birds/clip: expected a clip
scenes/Effects.json|/clouds/clip|"deco/Cloud"|scenes/Effects.json: /clouds/clip: no animation clip 'deco/Cloud'
game/SFXTable.json|/Table/0/audioClip|"nope"|SFXTable.json: /Table/0/audioClip: no sound named 'nope'
scenes/Title.json|/shell/music|"silence"|Title.json: /shell/music: no sound named 'silence'
game/SFXTable.json|/Table|[]|SFXTable.json: /Table: expected at least one sound
board/MergeTable.json|/mergeImages|[]|MergeTable.json: /mergeImages: expected at least one block picture
board/MergeTable.json|/MergeLevel|5|MergeTable.json: /MergeLevel: a block completes at level 5
board/MergeTable.json|/blockTypes/1/mergeOrder|["Fire1","Fire2"]|MergeTable.json: /MergeLevel: a block completes at level 4, but /blockTypes/1/mergeOrder has 2 types
board/MergeTable.json|/blockTypes/1/blockType|"Water"|Game.json: /usingBlocks/1: the element 'Fire' has no merge order
scenes/Startup.json|/LoadSceneName|""|Startup.json: /LoadSceneName: expected the name of a scene
scenes/Startup.json|/LoadSceneName|"Startup"|Startup.json: /LoadSceneName: expected the name of a scene
scenes/Title.json|/startSceneName|"Gmae"|Title.json: /startSceneName: expected the name of a scene
maps/lane.tsj|/tiles/1/id|0|lane.tsj: /tiles/1/id: tile id 0 is listed twice
EOF

# A misspelt member of the tuning table is no refusal: one warning names it, and the game runs.
fresh
set_json "$work/assets/game/GameData.json" /damge 3
"$game" --headless --data-dir "$work/data" --assets "$work/assets" --scene Game --seconds 0 >/dev/null 2>&1
code=$?
[ "$code" = 0 ] || { echo "GameData.json /damge: exit code $code, expected 0"; failed=1; }
count=$(grep -c "GameData.json: /damge: unknown member" "$work/data/slimelane.log")
[ "$count" = 1 ] || { echo "GameData.json /damge: $count warnings in the log, expected 1"; failed=1; }

# A decoration picture that is missing is no refusal either: it is drawn without, and one
# warning names the file and the field (or the missing file) however long the game runs.
while IFS='|' read -r sprite expected; do
  fresh
  rm "$work/assets/sprites/$sprite.png"
  "$game" --headless --data-dir "$work/data" --assets "$work/assets" --scene Game --seconds 3 >/dev/null 2>&1
  code=$?
  [ "$code" = 0 ] || { echo "without sprites/$sprite.png: exit code $code, expected 0"; failed=1; }
  count=$(grep -F -c -- "$expected" "$work/data/slimelane.log")
  [ "$count" = 1 ] || { echo "without sprites/$sprite.png: $count warnings naming '$expected', expected 1"; failed=1; }
done <<'EOF'
background/Cat|scenes/Effects.json: /cat/sprite: no sprite named 'background/Cat'
background/Cloud|scenes/Effects.json: /clouds/sprites/0: no sprite named 'background/Cloud'
background/GameBackground|scenes/Effects.json: /background/sprite: no sprite named 'background/GameBackground'
ui/Heart|sprites/ui/Heart.png: /: missing (every slime's death text draws the sprite 'ui/Heart')
EOF

exit "$failed"
