#!/usr/bin/env bash
# Builds Kalmo and runs the demo installation in a working copy under run/demo,
# so that a run never changes the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kalmo
rm -rf run/demo
mkdir -p run
cp -r demo run/demo
cd run/demo
status=0
../../build/kalmo "$@" || status=$?
echo "--- Fehler.kal ---"
iconv -f CP437 -t UTF-8 Fehler.kal
exit "$status"
