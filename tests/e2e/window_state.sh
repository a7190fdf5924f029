#!/usr/bin/env bash
# The window's size, place and fullscreen state across launches. On SDL's dummy display
# (1024 × 768): a stored state opens the window where it was, fitted to the display (off every
# display, larger than it, broken values), the command line wins over it, and quitting writes
# it. Under Xvfb with no window manager, when Xvfb and xdotool are installed (skipped
# otherwise): F11 makes the real window cover the display and the game lays itself out for
# it, F11 again brings back the window's size and place, and a move is written while the game
# still runs, a second after it.
# Usage: window_state.sh SLIMELANE_EXECUTABLE
set -u
game=$1
work=$(mktemp -d)
xvfb=
player=
trap '[ -n "$player" ] && kill -KILL "$player" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $1"; failed=1; }

# prefs DATA KEY: the stored value of KEY ("none" when missing; the file must be whole JSON).
prefs() {
  python3 -c 'import json,sys; v=json.load(open(sys.argv[1])).get(sys.argv[2]); print("none" if v is None else v)' \
    "$1/preferences.json" "$2" 2>/dev/null || echo "unreadable"
}

# case NAME PREFERENCES EXPECTED-WINDOW-LINE AFTER ARGS...: a one-second run on the dummy
# display with PREFERENCES stored ("-" for none); its log must hold "window: EXPECTED..." and
# its preferences afterwards "KEY=VALUE,KEY=VALUE...".
case_() {
  local name=$1 stored=$2 expected=$3 after=$4
  shift 4
  local data=$work/$name
  mkdir -p "$data"
  [ "$stored" != - ] && printf '%s' "$stored" >"$data/preferences.json"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --mute --seconds 1 "$@" \
    >"$data/.out" 2>&1
  local code=$?
  [ "$code" = 0 ] || fail "$name: exit code $code: $(tail -3 "$data/.out")"
  grep -qF "window: $expected" "$data/slimelane.log" ||
    fail "$name: the log has no 'window: $expected': $(grep 'window: [0-9f]' "$data/slimelane.log")"
  local pair key value
  for pair in ${after//,/ }; do
    key=${pair%%=*}
    value=${pair#*=}
    [ "$(prefs "$data" "$key")" = "$value" ] || fail "$name: $key is $(prefs "$data" "$key") after the run, not $value"
  done
}

window() { printf '{"WindowWidth":%s,"WindowHeight":%s,"WindowX":%s,"WindowY":%s,"WindowFullscreen":%s}' "$@"; }

case_ first-launch - "1600x740 at (-288, 14), drawing 1600x740 pixels" \
  "WindowWidth=1600,WindowHeight=740,WindowFullscreen=0"
case_ restored "$(window 800 600 10 20 0)" "800x600 at (10, 20), drawing 800x600 pixels" \
  "WindowWidth=800,WindowHeight=600,WindowX=10,WindowY=20,WindowFullscreen=0"
case_ off-every-display "$(window 800 600 5000 -5000 0)" "800x600 at (112, 84)" "WindowX=112,WindowY=84"
case_ larger-than-the-display "$(window 4000 2000 0 0 0)" "1024x512 at (0, 0)" "WindowWidth=1024,WindowHeight=512"
case_ broken-values '{"WindowWidth":-5,"WindowHeight":600,"WindowX":"left","WindowY":3,"WindowFullscreen":7,"SwipeBuffer":0}' \
  "1024x474 at (0, 147)" "WindowWidth=1024,WindowHeight=474,WindowX=0,WindowY=147,WindowFullscreen=0,SwipeBuffer=0"
case_ huge-values "$(window 2147483647 2147483647 2147483647 -2147483648 1)" \
  "fullscreen 1024x768 at (0, 0) (as a window 1024x474 at (0, 147)), drawing 1024x768 pixels" \
  "WindowWidth=1024,WindowHeight=474,WindowX=0,WindowY=147,WindowFullscreen=1"
case_ fullscreen "$(window 800 600 10 20 1)" \
  "fullscreen 1024x768 at (0, 0) (as a window 800x600 at (10, 20)), drawing 1024x768 pixels" \
  "WindowWidth=800,WindowHeight=600,WindowFullscreen=1"
case_ window-option-wins "$(window 800 600 10 20 1)" "640x480 at (10, 20)" \
  "WindowWidth=640,WindowHeight=480,WindowFullscreen=0" --window 640x480
case_ fullscreen-option-wins "$(window 800 600 10 20 0)" "fullscreen 1024x768 at (0, 0)" \
  "WindowWidth=800,WindowFullscreen=1" --fullscreen
grep -q "WindowWidth/WindowHeight: -5x600 is not a window size" "$work/broken-values/slimelane.log" ||
  fail "broken-values: no log line names the broken size"
grep -q "WindowFullscreen: 7 is neither 0 nor 1" "$work/broken-values/slimelane.log" ||
  fail "broken-values: no log line names the broken fullscreen flag"
grep -q "is on no display; it moves onto the first one" "$work/off-every-display/slimelane.log" ||
  fail "off-every-display: no log line says the window moved"

# Under Xvfb, with no window manager: the real window, as xwininfo sees it.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v xwininfo >/dev/null; then
  echo "window_state: Xvfb, xdotool or xwininfo is not installed; the real window's part is skipped"
  exit $failed
fi
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
# Every wait below has a deadline in seconds rather than a count of tries: on a machine loaded
# by a parallel suite under the sanitizers a start-up can take twenty times as long as alone,
# and a wait ends as soon as its condition holds.
deadline=$((SECONDS + 60))
until [ -s "$work/display" ] || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")
data=$work/xvfb
mkdir -p "$data"
window 800 600 100 50 0 >"$data/preferences.json"
# Under the leak checker the X11 client libraries and the drivers SDL loads and unloads leave
# their own allocations behind at exit; the dummy display's runs above check the game's.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
# Without a session bus, SDL's D-Bus start-up has libdbus fork its autolaunch helper from the
# game; under the sanitizers a fork taken while one of the game's worker threads holds the
# sanitizer's allocator lock leaves the child spinning on it for ever and the window is never
# made. An address that cannot connect makes libdbus give up at once instead.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/slimelane-test-bus
SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --mute --scene Game --seed 3 >"$data/.out" 2>&1 &
player=$!
id=
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  id=$(xdotool search --name "Slime Lane" 2>/dev/null | head -1)
  [ -n "$id" ] && grep -q "starting in scene" "$data/slimelane.log" 2>/dev/null && break
  id=
  sleep 0.1
done
[ -n "$id" ] || { echo "FAIL: no window under Xvfb: $(tail -3 "$data/.out")"; exit 1; }
sleep 0.5
geometry() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print w "x" h "+" x "+" y}'
}
# settles COMMAND EXPECTED: COMMAND prints EXPECTED within 60 s (a loaded machine is slow).
settles() {
  local until=$((SECONDS + 60))
  while [ $SECONDS -lt $until ]; do
    [ "$($1)" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
stored_place() { echo "$(prefs "$data" WindowX),$(prefs "$data" WindowY)"; }
settles geometry "800x600+100+50" || fail "xvfb: the window opens at $(geometry), not its stored 800x600+100+50"
xdotool key --window "$id" F11
settles geometry "1280x1024+0+0" || fail "xvfb: after F11 the window is $(geometry), not the display's 1280x1024+0+0"
full_line() { grep -cF "window: fullscreen 1280x1024 at (0, 0) (as a window 800x600 at (100, 50)), drawing 1280x1024 pixels" "$data/slimelane.log"; }
settles full_line 1 || fail "xvfb: the log does not say the game draws 1280x1024 fullscreen"
xdotool key --window "$id" F11
settles geometry "800x600+100+50" || fail "xvfb: after F11 again the window is $(geometry), not 800x600+100+50"
xdotool windowmove "$id" 300 200
settles stored_place "300,200" || fail "xvfb: after a move the stored place is $(stored_place), not 300,200"
xdotool key --window "$id" F11
settles geometry "1280x1024+0+0" || fail "xvfb: after the last F11 the window is $(geometry)"
kill -TERM "$player"
wait "$player"
code=$?
player=
[ "$code" = 0 ] || fail "xvfb: exit code $code after SIGTERM"
[ "$(prefs "$data" WindowFullscreen),$(prefs "$data" WindowWidth)" = "1,800" ] ||
  fail "xvfb: quitting fullscreen stored WindowFullscreen=$(prefs "$data" WindowFullscreen), WindowWidth=$(prefs "$data" WindowWidth)"
exit $failed
