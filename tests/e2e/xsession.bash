# Shared by the real-window tests: an Xvfb server with openbox, and small helpers to drive it.
# Usage: source this file with OUT set to the test's output folder.

set -euo pipefail
mkdir -p "$OUT"
# Device pixels per layout pixel of the program's windows (QT_SCALE_FACTOR).
XS_SCALE=${XS_SCALE:-1}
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

# Starts Xvfb with a screen of $1 (default 1280x1024) and openbox on it.
xs_start() {
  local size=${1:-1280x1024}
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$XS_DIR/display" >"$OUT/xvfb.log" 2>&1 &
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

# The exact title (WM_NAME) of window $1.
xs_title() {
  xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p'
}

# Waits up to $2 seconds (default 20) until no visible window is titled exactly $1.
xs_gone() {
  xs_wait "[ -z \"\$(xdotool search --onlyvisible --name '^${1}\$' 2>/dev/null)\" ]" "${2:-20}"
}

# Outer geometry "X Y W H" of window $1, its window-manager frame included.
xs_frame_geometry() {
  local x y w h l r t b
  read -r x y w h < <(xs_geometry "$1")
  IFS=', ' read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Moves the pointer to root coordinates $1, $2 and clicks the left button. (mousemove --sync
# waits for a motion, and there is none when the pointer is already there.)
xs_click() {
  if [ "$(xdotool getmouselocation | sed 's/ screen.*//')" = "x:$1 y:$2" ]; then
    xdotool click 1
  else
    xdotool mousemove --sync "$1" "$2" click 1
  fi
}

# The visible windows of process $1, one id a line, sorted.
xs_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort || true; }

# Waits up to $3 seconds (default 10) for a visible window of process $1 that is not in the
# list $2 (a menu, a drop-down list) and prints its id.
xs_new_window() {
  local pid=$1 before=$2 limit=${3:-10} i new
  for ((i = 0; i < limit * 10; i++)); do
    new=$(comm -13 <(echo "$before") <(xs_windows_of "$pid") | head -n 1)
    if [ -n "$new" ]; then
      echo "$new"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Screenshot of the whole screen into $XS_DIR/grab.png; prints that path.
xs_grab() {
  import -window root "$XS_DIR/grab.png"
  echo "$XS_DIR/grab.png"
}

# Colours "R,G,B" (0-255) of picture $1 at the points "x,y" given as further arguments, one a line.
xs_pixels() {
  local file=$1 fmt='' p
  shift
  for p in "$@"; do
    fmt+="%[fx:int(255*p{$p}.r+0.5)],%[fx:int(255*p{$p}.g+0.5)],%[fx:int(255*p{$p}.b+0.5)]\n"
  done
  convert "$file" -format "$fmt" info:
}

# Waits up to a few seconds until every point "x,y=R,G,B" given has that colour on the screen.
# On failure prints the points that differ.
xs_expect_pixels() {
  local i points=() wants=() pair got
  for pair in "$@"; do
    points+=("${pair%%=*}")
    wants+=("${pair#*=}")
  done
  for ((i = 0; i < 50; i++)); do
    mapfile -t got < <(xs_pixels "$(xs_grab)" "${points[@]}")
    [ "${got[*]}" = "${wants[*]}" ] && return 0
    sleep 0.1
  done
  for i in "${!points[@]}"; do
    [ "${got[i]}" = "${wants[i]}" ] || echo "  at ${points[i]}: ${got[i]}, expected ${wants[i]}" >&2
  done
  return 1
}

# The darkest grey level (0-1) in the area "W H X Y" of picture $1: near 1 where nothing is drawn.
xs_darkest() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -colorspace gray -format '%[fx:minima]' info:
}

# Mean red, green and blue (0-1) in the area "W H X Y" of picture $1.
xs_mean_rgb() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:
}

# How far the area "W H X Y" of picture $1 is from a picture of 2 x 2 blocks (RMSE, 0-1): 0 for
# a picture drawn at half the resolution and doubled, clearly more for one drawn in device pixels.
xs_blockiness() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage "$XS_DIR/area.png"
  convert "$XS_DIR/area.png" -scale 50% -scale 200% "$XS_DIR/blocks.png"
  compare -metric RMSE "$XS_DIR/area.png" "$XS_DIR/blocks.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}

# Waits for the visible window titled exactly $1 (WM_NAME, which openbox may elide on screen
# but never changes) and prints its id.
xs_popup() {
  local w
  w=$(xs_window "$1" 20) || xs_fail "no window titled \"$1\""
  [ "$(xs_title "$w")" = "$1" ] || xs_fail "window title is \"$(xs_title "$w")\", not \"$1\""
  echo "$w"
}

# Clicks the Next button of the popup titled $1 and checks that the popup $2 replaces it;
# prints the new popup's id.
xs_next() {
  local w x y cw ch s=$XS_SCALE
  w=$(xs_popup "$1")
  read -r x y cw ch < <(xs_geometry "$w")
  # Next: 58 x 25, centred, 44 above the bottom.
  xs_click $((x + cw / 2)) $((y + ch - (44 - 12) * s))
  xs_gone "$1" 10 || xs_fail "Next left \"$1\" open"
  xs_popup "$2"
}

# From the help window shown at start: Start, then Next through the tour's first five popups to
# "Port Resources"; prints that popup's id.
xs_tour_to_port_resources() {
  local help x y w h
  help=$(xs_popup Help)
  read -r x y w h < <(xs_geometry "$help")
  xs_click $((x + w * 2 / 3)) $((y + h - 8 - 12)) # Start
  xs_gone Help 10 || xs_fail "Start did not hide the help window"
  xs_popup "Control Base Address" >/dev/null
  xs_next "Control Base Address" "Protocol/Mode" >/dev/null
  xs_next "Protocol/Mode" Load >/dev/null
  xs_next Load "Baud Clock Rate" >/dev/null
  xs_next "Baud Clock Rate" "Port Disable" >/dev/null
  xs_next "Port Disable" "Port Resources"
}

# True when window $1 carries an icon of at least 16 x 16 pixels.
xs_has_icon() {
  xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0 $1\n' _NET_WM_ICON |
    awk -F'[= ]' '$2 >= 16 && $3 >= 16 {ok = 1} END {exit !ok}'
}

# Ends program $1 as a user would: a click on "File" at the left of the menu bar of the main
# window whose client area starts at ($2, $3), then on the menu's only item, Exit. $4 is the
# scale factor (default 1). Fails unless the program ends with status 0.
xs_exit_by_file_menu() {
  local pid=$1 mx=$2 my=$3 s=${4:-1} before menu x y w h status=0
  before=$(xs_windows_of "$pid")
  xs_click $((mx + 16 * s)) $((my + 10 * s))
  menu=$(xs_new_window "$pid" "$before") || xs_fail "File menu did not open"
  xs_shot file-menu
  read -r x y w h < <(xs_geometry "$menu")
  xs_click $((x + w / 2)) $((y + h / 2))
  xs_wait "! kill -0 $pid" 20 || xs_fail "File > Exit did not end the program"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || xs_fail "setup exited with status $status"
}
