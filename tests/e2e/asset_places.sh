#!/usr/bin/env bash
# Where the real executable finds its assets: --assets, then $SLIMELANE_ASSETS, then
# ../share/slimelane beside the executable (also when started through a link from elsewhere),
# then the source tree its build folder names; a copy with none of them stops with exit 2 and a
# message naming every place it looked at. Each run starts in a working directory of its own.
# Usage: asset_places.sh SLIMELANE_EXECUTABLE
set -u
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_assets=$(cd "$(dirname "$0")/../../assets" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

mkdir -p "$root/prefix/bin" "$root/prefix/share" "$root/lone/bin" "$root/links" "$root/cwd"
cp "$game" "$root/prefix/bin/slimelane"
cp "$game" "$root/lone/bin/slimelane"
cp -r "$source_assets" "$root/prefix/share/slimelane"
cp -r "$source_assets" "$root/other"
ln -s "$root/prefix/bin/slimelane" "$root/links/slimelane"

# check NAME EXPECTED_FOLDER EXPECTED_RULE EXECUTABLE [ARGS...]: a headless second, then the
# log's line on the assets names the folder and the rule that found it.
check() {
  local name=$1 folder=$2 rule=$3 exe=$4; shift 4
  local data="$root/data-$name"
  (cd "$root/cwd" && "$exe" --headless --seconds 1 --data-dir "$data" "$@" >/dev/null 2>"$root/$name.err") ||
    { echo "$name: the game failed"; cat "$root/$name.err"; failed=1; return; }
  grep -qF "assets from $folder ($rule)" "$data/slimelane.log" ||
    { echo "$name: expected the assets from $folder ($rule), the log says:"; grep "assets from" "$data/slimelane.log"; failed=1; }
}

build_tree=$(cd "$(dirname "$game")" && cd "$(head -1 slimelane-assets.path)" && pwd)
unset SLIMELANE_ASSETS
check installed "$root/prefix/share/slimelane" installed "$root/prefix/bin/slimelane"
check through_a_link "$root/prefix/share/slimelane" installed "$root/links/slimelane"
check build_folder "$build_tree" "build tree" "$game"
SLIMELANE_ASSETS="$root/other" check variable "$root/other" SLIMELANE_ASSETS "$root/prefix/bin/slimelane"
SLIMELANE_ASSETS="" check empty_variable "$root/prefix/share/slimelane" installed "$root/prefix/bin/slimelane"
SLIMELANE_ASSETS="$root/other" check option "$source_assets" --assets "$root/prefix/bin/slimelane" --assets "$source_assets"

# A lone copy: exit 2 and one line that names every place.
(cd "$root/cwd" && "$root/lone/bin/slimelane" --headless --seconds 1 --data-dir "$root/data-lone" >/dev/null 2>"$root/lone.err")
code=$?
[ $code = 2 ] || { echo "lone copy: exit $code, expected 2"; failed=1; }
for place in "--assets (not given)" "\$SLIMELANE_ASSETS (not set)" "$root/lone/share/slimelane (no game/GameData.json)" \
  "the build tree (no $root/lone/bin/slimelane-assets.path)"; do
  grep -qF -- "$place" "$root/lone.err" || { echo "lone copy: the message does not name '$place':"; cat "$root/lone.err"; failed=1; }
done
[ "$(wc -l < "$root/lone.err")" = 1 ] || { echo "lone copy: the message is not one line:"; cat "$root/lone.err"; failed=1; }

[ $failed = 0 ] && echo "asset places: ok"
exit $failed
