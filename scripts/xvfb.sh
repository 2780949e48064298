# Sourced: start_xvfb starts a private X server and exports its DISPLAY; stop_xvfb ends it.
start_xvfb() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 200); do [ -s "$fd_file" ] && break; sleep 0.05; done
  [ -s "$fd_file" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(cat "$fd_file")"
  XENVIRONMENT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xresources"
  export XENVIRONMENT
  rm -f "$fd_file"
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
