#!/usr/bin/env bash
# Fails when a file under src/ includes a room above its own floor; the floors
# are listed in scripts/include-floors.txt. main.cpp stands above every floor.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A floor
n=0
while read -r line; do
  line=${line%%#*}
  [ -z "${line// }" ] && continue
  for room in $line; do floor[$room]=$n; done
  n=$((n + 1))
done < scripts/include-floors.txt

status=0
while IFS= read -r -d '' file; do
  rel=${file#src/}
  room=${rel%%/*}
  [ "$room" = "$rel" ] && continue  # src/main.cpp
  own=${floor[$room]:-}
  if [ -z "$own" ]; then
    echo "$file: the room $room has no floor in scripts/include-floors.txt"
    status=1
    continue
  fi
  while IFS= read -r inc; do
    target=${inc%%/*}
    [ "$target" = "$inc" ] && continue  # a file beside it
    other=${floor[$target]:-}
    [ -z "$other" ] && continue          # not a room of src/ (generated, a library)
    if ((other > own)); then
      echo "$file: includes $inc, a room above $room"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
exit "$status"
