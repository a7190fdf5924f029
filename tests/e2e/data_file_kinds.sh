#!/usr/bin/env bash
# Whatever stands in the place of a data file, the game starts, runs and quits: a FIFO, a
# directory, a link to /dev/zero or a file past the size limit is refused with a message that
# names it (a save file or preferences file is set aside, as a corrupt one is), and SIGTERM is
# never needed. A QA script in such a place stops the start with exit code 2.
# Usage: data_file_kinds.sh SLIMELANE_EXECUTABLE
set -u
game=$1
failed=0

# make KIND PATH: puts a thing of that kind at PATH.
make() {
  case $1 in
    fifo) mkfifo "$2" ;;
    directory) mkdir "$2" ;;
    zero) ln -s /dev/zero "$2" ;;
    large) head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' ' ' > "$2" ;;
  esac
}

# check FILE KIND EXIT TEXT: the game with FILE of KIND in its data directory exits with EXIT
# within 20 s and its error output contains TEXT.
check() {
  local file=$1 kind=$2 want=$3 text=$4
  local data
  data=$(mktemp -d)
  printf 'wait 1\n' > "$data/run.qa"
  local script="$data/run.qa"
  if [ "$file" = script ]; then script="$data/given.qa"; make "$kind" "$script"; else make "$kind" "$data/$file"; fi
  timeout -s KILL 20 "$game" --headless --data-dir "$data" --script "$script" >/dev/null 2>"$data/.stderr"
  local code=$?
  if [ "$code" = 137 ]; then
    echo "$file as $kind: the game hung"; failed=1
  elif [ "$code" != "$want" ]; then
    echo "$file as $kind: exit code $code, expected $want"; failed=1
  elif ! grep -qF -- "$text" "$data/.stderr"; then
    echo "$file as $kind: the error output lacks: $text"; sed 's/^/  /' "$data/.stderr"; failed=1
  fi
  rm -rf "$data"
}

for kind in fifo directory zero large; do
  check CliffSaveFile "$kind" 0 "CliffSaveFile is unreadable ("
  check preferences.json "$kind" 0 "preferences.json is unreadable ("
  check OperatorSettings.json "$kind" 0 "OperatorSettings.json: cannot be read ("
  check script "$kind" 2 "given.qa"
done
for kind in fifo directory zero; do
  check slimelane.log "$kind" 0 "cannot open the log file"
  check slimelane.lock "$kind" 0 "running without the data directory's lock: cannot use the lock file"
done
# What each refusal says.
check CliffSaveFile fifo 0 "is a FIFO, not a regular file"
check preferences.json zero 0 "is a device, not a regular file"
check CliffSaveFile large 0 "is larger than the limit of 1 MiB"
check script large 2 "is larger than the limit of 16 MiB"
exit "$failed"
