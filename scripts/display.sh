# Sourced by the measuring scripts: without a display server, start Xvfb on a
# free display number and export DISPLAY; xvfb_pid names it for the clean-up.
display_sicherstellen() {
  if [ -z "${DISPLAY:-}" ]; then
    local display=":$((RANDOM % 400 + 200))"
    Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY=$display
  fi
}
