#!/usr/bin/env bash
# Builds Kalmo and runs the demo installation in a working copy under run/demo,
# so that a run never changes the repository. The menu opens in a window when
# a display server is reachable, else in the terminal. Under CI, or with
# neither a display nor a terminal, it runs headless through a short tour of
# the menu (scripts/demo-tour.script) and prints the screens it saw.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kalmo
rm -rf run/demo
mkdir -p run
cp -r demo run/demo
cd run/demo

if [ -z "${KALMO_DISPLAY:-}" ]; then
  if [ -n "${CI:-}" ]; then
    export KALMO_DISPLAY=headless
  elif [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && ! { [ -t 0 ] && [ -t 1 ]; }; then
    export KALMO_DISPLAY=headless
  fi
fi
tour=0
if [ "${KALMO_DISPLAY:-}" = headless ] && [ -z "${KALMO_SCRIPT:-}" ]; then
  export KALMO_SCRIPT="$root/scripts/demo-tour.script"
  tour=1
fi

status=0
"$root/build/kalmo" "$@" || status=$?
if [ "$tour" = 1 ]; then
  for shot in tour-*.txt; do
    [ -f "$shot" ] || continue
    echo "--- $shot ---"
    cat "$shot"
  done
  for shot in tour-*.png; do
    [ -f "$shot" ] && echo "--- picture: run/demo/$shot ---"
  done
fi
echo "--- Fehler.kal ---"
iconv -f CP437 -t UTF-8 Fehler.kal
exit "$status"
