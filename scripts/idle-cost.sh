#!/usr/bin/env bash
# Idle cost of every presenter: screen_check polls for SECONDS (default 10)
# without input and reports the CPU time it used. The terminal presenter runs
# in a detached tmux session, the window under Xvfb when no display is set.
set -euo pipefail
. "$(dirname "$0")/display.sh"
cd "$(dirname "$0")/.."
seconds=${1:-10}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j8 --target screen_check >/dev/null
tool="$PWD/build/screen_check"
work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  tmux -L kalmo-idle kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

KALMO_DISPLAY=headless "$tool" --leerlauf "$seconds"

tmux -L kalmo-idle new-session -d -x 100 -y 30 \
  "KALMO_DISPLAY=tty TERM=xterm-256color '$tool' --leerlauf $seconds '$work/tty.txt'"
for _ in $(seq $((seconds * 10 + 100))); do
  [ -s "$work/tty.txt" ] && break
  sleep 0.1
done
cat "$work/tty.txt"

display_sicherstellen
KALMO_DISPLAY=sdl "$tool" --leerlauf "$seconds"
