# Shared by the real-window tests: an Xvfb server with openbox, and small helpers to drive it.
# Usage: source this file with OUT set to the test's output folder.

set -euo pipefail
mkdir -p "$OUT"
XS_DIR=$(mktemp -d)
XS_PIDS=()

xs_cleanup() {
  local pid
  for pid in "${XS_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$XS_DIR"
}
trap xs_cleanup EXIT

xs_fail() {
  echo "FAIL: $*" >&2
  import -window root "$OUT/failure.png" 2>/dev/null || true
  exit 1
}

# Waits up to $2 seconds (default 20) for the command in $1 to succeed.
xs_wait() {
  local cmd=$1 limit=${2:-20} i
  for ((i = 0; i < limit * 10; i++)); do
    if eval "$cmd" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

xs_start() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$XS_DIR/display" >"$OUT/xvfb.log" 2>&1 &
  XS_PIDS+=($!)
  xs_wait "[ -s '$XS_DIR/display' ]" 20 || xs_fail "Xvfb did not start"
  export DISPLAY=":$(cat "$XS_DIR/display")"
  openbox --sm-disable --startup "touch $XS_DIR/wm.ready" >"$OUT/openbox.log" 2>&1 &
  XS_PIDS+=($!)
  xs_wait "[ -e '$XS_DIR/wm.ready' ]" 20 || xs_fail "openbox did not start"
}

# Prints the id of the visible window whose title is exactly $1, waiting up to $2 seconds.
xs_window() {
  local title=$1 limit=${2:-30}
  xs_wait "xdotool search --onlyvisible --name '^${title}\$'" "$limit" || return 1
  xdotool search --onlyvisible --name "^${title}\$" | head -n 1
}

# Window geometry as "X Y W H" (client area, root coordinates).
xs_geometry() {
  local info
  info=$(xwininfo -id "$1")
  echo "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info") $(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")" \
       "$(awk '/Width:/ {print $2}' <<<"$info") $(awk '/Height:/ {print $2}' <<<"$info")"
}

xs_shot() { import -window root "$OUT/$1.png"; }
