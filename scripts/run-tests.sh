#!/usr/bin/env bash
# Builds Kalmo twice (normal, and with AddressSanitizer + UndefinedBehaviorSanitizer),
# runs every test in both builds and the static checks, then every fuzz target
# briefly on its committed corpus so that an input that once crashed a reader shows again.
set -euo pipefail
cd "$(dirname "$0")/.."
# The real peers of the tests: a terminal, a browser, a broker.
./scripts/install-deps.sh tmux chromium mosquitto mosquitto-clients lintian file openssl
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
./scripts/static-checks.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKALMO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs")
./scripts/run-fuzz.sh "${KALMO_FUZZ_SECONDS:-10}"
