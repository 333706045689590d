#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb + openbox with the simulated
# card, into docs/: the main window with the help window, an open "Protocol/Mode" popup, and the
# "Port Resources" popup in its second stage.
# Usage: tools/screenshots.sh [path/to/setup]   (default build/setup/setup, built when missing)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SETUP=${1:-$ROOT/build/setup/setup}
DOCS=$ROOT/docs
if [ ! -x "$SETUP" ]; then
  cmake -S "$ROOT" --preset release >/dev/null
  cmake --build "$ROOT/build" -j"$(nproc)" --target setup
  SETUP=$ROOT/build/setup/setup
fi
OUT=$(mktemp -d)
source "$ROOT/tests/e2e/xsession.bash"
trap 'xs_cleanup; rm -rf "$OUT"' EXIT
xs_start 1280x1024
mkdir -p "$DOCS"

# Crops the screen to "W H X Y" and writes docs/$1.png, at most $6 pixels wide.
save() {
  convert "$(xs_grab)" -crop "${2}x${3}+${4}+${5}" +repage -resize "${6}x>" -strip "$DOCS/$1.png"
  echo "docs/$1.png: $(identify -format '%wx%h' "$DOCS/$1.png"), $(($(stat -c %s "$DOCS/$1.png") / 1024)) KB"
}
settle() { sleep 0.3; } # let the last repaint reach the screen

SETUP_PORTIO=simulate "$SETUP" >"$OUT/setup.log" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
main=$(xs_window Setup 60) || xs_fail "no main window"
read -r MX MY MW MH < <(xs_geometry "$main")
help=$(xs_popup Help)
xdotool mousemove --sync $((MX + MW - 20)) $((MY + MH - 20))
settle
save main-help "$MW" "$((MH + MY))" "$MX" 0 960

# Close the help window; find the photograph on the otherwise empty form.
xdotool windowactivate --sync "$help" key Escape
xs_gone Help 10 || xs_fail "help window stayed"
settle
read -r bw bh BX BY < <(convert "$(xs_grab)" -crop "${MW}x$((MH * 3 / 4))+$MX+$((MY + MH / 4))" \
  -fuzz 3% -trim -format '%w %h %X %Y\n' info:)
[ "$bw $bh" = "400 370" ] || xs_fail "photograph not found (${bw}x$bh)"

# Protocol/Mode: a click on a mode circle pins its popup; the mode list dropped down.
xs_click $((BX + 147)) $((BY + 239))
mode=$(xs_popup "Protocol/Mode")
read -r PX PY PW PH < <(xs_frame_geometry "$mode")
read -r CX CY CW CH < <(xs_geometry "$mode")
before=$(xs_windows_of "$pid")
xs_click $((CX + 92)) $((CY + 154))
xs_new_window "$pid" "$before" >/dev/null || xs_fail "mode list did not drop down"
settle
left=$((PX < BX ? PX : BX)) top=$((PY < BY ? PY : BY))
right=$((PX + PW > BX + 400 ? PX + PW : BX + 400)) bottom=$((PY + PH > BY + 370 ? PY + PH : BY + 370))
save mode-popup $((right - left + 32)) $((bottom - top + 32)) $((left - 16)) $((top - 16)) 800
xdotool key Escape
xs_click $((CX + CW - 64 + 29)) $((CY + CH - 44 + 12)) # Done
xs_gone "Protocol/Mode" 10 || xs_fail "Protocol/Mode stayed"

# Port Resources, second stage, with some addresses and an IRQ chosen.
xs_click $((BX + 199)) $((BY + 202))
resources=$(xs_popup "Port Resources")
read -r PX PY PW PH < <(xs_frame_geometry "$resources")
read -r CX CY CW CH < <(xs_geometry "$resources")
xs_click $((CX + 132)) $((CY + 76))
warning=$(xs_popup "Access Warning")
xdotool windowactivate --sync "$warning" key Return
xs_gone "Access Warning" 10 || xs_fail "Access Warning stayed"
port() { # column row keys... (in the port's edit)
  xs_click $((CX + ($1 == 0 ? 32 : 120) + 20)) $((CY + 22 + 26 * $2 + 10))
  shift 2
  xdotool key "$@"
}
port 0 0 Prior
port 0 1 Next Next Next Next
port 0 2 Down Down
port 0 3 Next Next Next Next Down Down
port 1 0 Down Down Down
port 1 1 Next Next Next Next Down Down Down
port 1 2 Down Down Down Down
port 1 3 Next Next Next Next Down Down Down Down
before=$(xs_windows_of "$pid")
xs_click $((CX + 220)) $((CY + 32))
list=$(xs_new_window "$pid" "$before") || xs_fail "IRQ list did not drop down"
read -r LX LY LW LH < <(xs_geometry "$list")
xs_click $((LX + LW / 2)) $((LY + LH * 7 / 20)) # "5"
xdotool mousemove --sync $((MX + MW - 20)) $((MY + MH - 20))
settle
save port-resources $((PW + 32)) $((PH + 32)) $((PX - 16)) $((PY - 16)) 400
