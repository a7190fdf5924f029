#!/usr/bin/env bash
# --screenshot draws offscreen with no display and writes a PNG of the --window size, then
# quits with 0; a picture that cannot be written and malformed --window and --at values are
# errors (exit 2).
# Usage: screenshot_cli.sh SLIMELANE_EXECUTABLE
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0

env -u DISPLAY -u WAYLAND_DISPLAY "$game" --headless --data-dir "$data" --scene Game --seed 1 \
  --screenshot "$data/shot.png" --at 0.2 --window 320x180 >"$data/.stdout" 2>"$data/.stderr"
code=$?
[ "$code" = 0 ] || { echo "screenshot: exit code $code"; cat "$data/.stderr"; failed=1; }
# PNG signature, then the IHDR width and height (big-endian) at bytes 16..23.
size=$(od -An -tx1 -j16 -N8 "$data/shot.png" 2>/dev/null | tr -d ' \n')
[ "$size" = "00000140000000b4" ] || { echo "screenshot: not a 320x180 PNG (IHDR $size)"; failed=1; }
grep -q '"highSlimeSaveCount"' "$data/CliffSaveFile" 2>/dev/null || { echo "screenshot: quit hooks did not run"; failed=1; }

# A picture that cannot be written is a failure with the reason, never "written" and exit 0:
# a device that refuses data (a full disk) and a folder that does not exist.
while IFS='|' read -r target reason; do
  rm -f "$data/slimelane.log"
  "$game" --headless --data-dir "$data" --scene Game --seed 1 --screenshot "$target" --at 0.1 --window 64x32 \
    >/dev/null 2>"$data/.err"
  code=$?
  [ "$code" = 2 ] || { echo "screenshot to $target: exit code $code, expected 2"; failed=1; }
  grep -q "^slimelane: $target: cannot write the screenshot: .*$reason" "$data/.err" ||
    { echo "screenshot to $target: no line with the reason"; cat "$data/.err"; failed=1; }
  ! grep -q "screenshot written" "$data/slimelane.log" ||
    { echo "screenshot to $target: the log says it was written"; failed=1; }
done <<EOF
/dev/full|No space left on device
$data/no-such-folder/shot.png|No such file or directory
EOF

# Drawing needs a font: an asset folder without one stops the start with a message naming it.
mkdir -p "$data/assets"
cp -r "$(dirname "$0")/../../assets/." "$data/assets/"
rm -rf "$data/assets/fonts"
"$game" --headless --data-dir "$data" --assets "$data/assets" --screenshot "$data/none.png" >/dev/null 2>"$data/.err"
code=$?
[ "$code" = 2 ] || { echo "no font: exit code $code, expected 2"; failed=1; }
grep -q "fonts" "$data/.err" || { echo "no font: the message does not name the fonts folder"; cat "$data/.err"; failed=1; }

for bad in "--window 12" "--window 0x100" "--window 100x" "--window axb" "--window 20000x10" \
           "--at 1" "--screenshot $data/x.png --at -1"; do
  # shellcheck disable=SC2086
  "$game" --headless --data-dir "$data" $bad >/dev/null 2>"$data/.err"
  code=$?
  [ "$code" = 2 ] || { echo "'$bad': exit code $code, expected 2"; failed=1; }
  [ -s "$data/.err" ] || { echo "'$bad': no message"; failed=1; }
done
exit "$failed"
