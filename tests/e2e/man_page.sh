#!/usr/bin/env bash
# The manual page names every option --help lists, and no other, and says the version the
# game says with --version.
# Usage: man_page.sh SLIMELANE_EXECUTABLE MAN_PAGE
set -u
game=$1
page=$2
failed=0
options() { grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u; }
from_help=$("$game" --help | options)
from_page=$(sed 's/\\-/-/g' "$page" | options)
if [ "$from_help" != "$from_page" ]; then
  echo "the manual page and --help name different options (< --help, > the manual page):"
  diff <(echo "$from_help") <(echo "$from_page") | grep '^[<>]'
  failed=1
fi
version=$("$game" --version | awk '{print $2}')
grep -q "^\.TH SLIMELANE 6 .*\"Slime Lane $version\"" "$page" ||
  { echo "the manual page's title line does not say version $version"; failed=1; }
[ $failed = 0 ] && echo "manual page: ok"
exit $failed
