#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) and cppcheck over the sources; any
# finding fails. Needs a configured build/ with compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || cmake -S . -B build >/dev/null
# clang knows no code page 437 execution character set; the checks do not
# depend on the literals' encoding.
mkdir -p build/static-checks
sed 's/-fexec-charset=CP437//g; s/-Wno-restrict//g' build/compile_commands.json \
  > build/static-checks/compile_commands.json
status=0
find src tools -name '*.cpp' -print0 |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy-14 -p build/static-checks --quiet 2>/dev/null |
  grep -E 'warning:|error:' && status=1
cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability --std=c++20 \
  --inline-suppr -I src src tools || status=1
exit "$status"
