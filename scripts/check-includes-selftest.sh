#!/usr/bin/env bash
# The include check finds an include that runs upward, and passes a tree whose
# includes run one way (a copy of the floors on a small tree of its own).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src/model" "$work/src/platform/os" "$work/src/logging"
cp "$here/check-includes.sh" "$here/include-floors.txt" "$work/scripts/"
printf '#include "platform/os/clock.h"\n' > "$work/src/model/tables.h"
printf '#include "model/tables.h"\n#include <cstdio>\n' > "$work/src/logging/error_file.cpp"
touch "$work/src/platform/os/clock.h"
"$work/scripts/check-includes.sh" || { echo "a one-way tree was refused"; exit 1; }
printf '#include "logging/error_file.h"\n' >> "$work/src/platform/os/clock.h"
if out=$("$work/scripts/check-includes.sh"); then
  echo "an upward include passed"; exit 1
fi
grep -q 'src/platform/os/clock.h: includes logging/error_file.h, a room above platform' <<<"$out"
mkdir -p "$work/src/neu" && touch "$work/src/neu/x.h"
if "$work/scripts/check-includes.sh" >/dev/null; then echo "a room without a floor passed"; exit 1; fi
echo "include check: ok"
