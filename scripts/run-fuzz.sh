#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its corpus.
# Usage: run-fuzz.sh [seconds per target] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh clang libclang-rt-14-dev
seconds=${1:-10}
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALMO_FUZZ=ON >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  # absolute paths: the targets work in a directory of their own
  corpus=$PWD/fuzz/corpus/$t
  work=$PWD/build-fuzz/corpus/$t
  mkdir -p "$work" "$corpus"
  echo "== $t: ${seconds}s"
  artifacts=$PWD/build-fuzz/
  # bounded in memory and per input: a larger use or a slower input is a finding
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=0 ./"$t" -max_total_time="$seconds" -max_len=65536 \
     -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts" \
     "$work" "$corpus" 2>&1 |
     grep -E 'stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb|ERROR|SUMMARY' || true)
  # a finding leaves a file of its kind in build-fuzz/
  shopt -s nullglob
  findings=(build-fuzz/crash-* build-fuzz/leak-* build-fuzz/timeout-* build-fuzz/oom-*)
  shopt -u nullglob
  if ((${#findings[@]} > 0)); then
    echo "$t: finding saved in ${findings[*]}"; exit 1
  fi
done
