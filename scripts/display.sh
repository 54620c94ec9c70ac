# Sourced by the measuring scripts: without a display server, start one with
# xvfb-run -a (it picks a free display number and waits until the server is
# up) and export DISPLAY. The server lives as long as the sourcing shell: the
# command xvfb-run runs holds it until this shell's end of a pipe closes.
# XAUTHORITY is exported with it: the server admits only clients with its
# cookie. xvfb_pid names xvfb-run for the callers' clean-up.
display_sicherstellen() {
  if [ -n "${DISPLAY:-}" ]; then
    return 0
  fi
  local bereit bereit_fd
  bereit=$(mktemp -u)
  mkfifo "$bereit"
  exec {bereit_fd}<>"$bereit"
  exec {xvfb_halter}> >(exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    sh -c 'echo "$DISPLAY $XAUTHORITY" >"$1"; exec cat >/dev/null' sh "$bereit" >/dev/null 2>&1)
  xvfb_pid=$!
  local display="" autoritaet=""
  read -r -t 30 -u "$bereit_fd" display autoritaet || true
  exec {bereit_fd}<&-
  rm -f "$bereit"
  if [ -z "$display" ]; then
    echo "display.sh: xvfb-run did not start a display server" >&2
    return 1
  fi
  export DISPLAY=$display XAUTHORITY=$autoritaet
}
