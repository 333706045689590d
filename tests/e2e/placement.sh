#!/usr/bin/env bash
# Windows where they belong, framed by a window manager, on a large and a small screen: the help
# window's frame is centred on the main window's frame when it opens and each time Help > "How to
# use this program" shows it again; every popup is at least 194 x 122 with its frame and, on the
# small screen, lies wholly on the screen, status bar and frame included.
SETUP=$1
OUT=$2
source "$(dirname "$0")/xsession.bash"

# Waits until the frame of window $1 is known and prints its outer geometry "X Y W H".
framed() {
  xs_wait "xprop -id $1 _NET_FRAME_EXTENTS | grep -q '='" 10 || xs_fail "window $1 was not framed"
  xs_frame_geometry "$1"
}

# Fails unless the help window's frame is centred on the main window's (±1 px) and on the screen.
# Polls briefly: the window manager reports the final place a moment after mapping.
expect_help_centred() {
  local when=$1 help mx my mw mh hx hy hw hh i dx dy
  help=$(xs_popup Help)
  for ((i = 0; i < 30; i++)); do
    read -r mx my mw mh < <(framed "$main")
    read -r hx hy hw hh < <(framed "$help")
    dx=$(((2 * hx + hw) - (2 * mx + mw))) dy=$(((2 * hy + hh) - (2 * my + mh)))
    if [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && [ "$hx" -ge 0 ] && [ "$hy" -ge 0 ] &&
      [ $((hx + hw)) -le "$SW" ] && [ $((hy + hh)) -le "$SH" ]; then
      return 0
    fi
    sleep 0.1
  done
  xs_shot "help-$when"
  xs_fail "$when: help frame $hx,$hy ${hw}x$hh is not centred on the main frame $mx,$my ${mw}x$mh on ${SW}x$SH"
}

# Checks the popup window $1 titled $2 by its outer rectangle.
expect_popup_fits() {
  local x y w h
  read -r x y w h < <(framed "$1")
  echo "  $2: frame $x,$y ${w}x$h"
  [ "$w" -ge 194 ] && [ "$h" -ge 122 ] || xs_fail "\"$2\" is ${w}x$h with its frame, less than 194 x 122"
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$SW" ] || [ $((y + h)) -gt "$SH" ]; then
    xs_shot "popup-off-screen"
    xs_fail "\"$2\" frame $x,$y ${w}x$h is not inside the ${SW}x$SH screen"
  fi
}

# Picks item $2 (counted from 0) of the main menu opened with Alt+$1, from the keyboard, with the
# pointer parked on the blank client area so that no circle under it opens its popup.
menu_item() {
  local before i
  # (--sync waits for a motion, and there is none when the pointer is already there.)
  [ "$(xdotool getmouselocation | sed 's/ screen.*//')" = "x:$((SW - 5)) y:$((SH - 5))" ] ||
    xdotool mousemove --sync $((SW - 5)) $((SH - 5))
  before=$(xs_windows_of "$pid")
  xdotool windowactivate --sync "$main" key "alt+$1"
  xs_new_window "$pid" "$before" >/dev/null || xs_fail "the menu of Alt+$1 did not open"
  for ((i = 0; i < $2; i++)); do xdotool key Down; done
  xdotool key Return
}

run_at() {
  local size=$1 help x y w h k title popup
  SW=${size%x*} SH=${size#*x}
  echo "screen $size"
  xs_start "$size"
  SETUP_PORTIO=simulate SETUP_PORTIO_LOG="$OUT/card-$size.log" "$SETUP" >"$OUT/setup-$size.log" 2>&1 &
  pid=$!
  XS_PIDS+=("$pid")
  main=$(xs_window Setup 60) || xs_fail "no main window titled Setup"

  # At start-up, then shown again from the Help menu after Close, several times in a row.
  expect_help_centred "first showing at $size"
  for k in 1 2 3 4; do
    help=$(xs_popup Help)
    read -r x y w h < <(xs_geometry "$help")
    xs_click $((x + w / 3)) $((y + h - 8 - 12)) # Close: a third across, 8 above the bottom
    xs_gone Help 10 || xs_fail "Close did not hide the help window"
    xdotool windowactivate --sync "$main" key alt+h
    xs_wait "[ \$(xs_windows_of $pid | wc -l) -gt 1 ]" 5 || xs_fail "the Help menu did not open"
    xdotool key o
    expect_help_centred "showing $k from the Help menu at $size"
  done
  xs_shot "help-$size"
  help=$(xs_popup Help)
  xdotool windowactivate --sync "$help" key Escape
  xs_gone Help 10 || xs_fail "Esc did not hide the help window"

  # The settings popups in their chain, from the Settings menu's first item; the checked item of
  # the last one closes it.
  menu_item s 0
  title="Control Base Address"
  popup=$(xs_popup "$title")
  expect_popup_fits "$popup" "$title"
  for next in "Protocol/Mode" Load "Baud Clock Rate" "Port Disable" "Port Resources"; do
    popup=$(xs_next "$title" "$next")
    title=$next
    expect_popup_fits "$popup" "$title"
  done
  xs_shot "settings-$size"
  menu_item s 5
  xs_gone "$title" 10 || xs_fail "its checked menu item left \"$title\" open"

  # The connectors' popups from the Options menu.
  k=0
  for title in "Serial Connector #1" "Serial Connector #2"; do
    menu_item o "$k"
    popup=$(xs_popup "$title")
    expect_popup_fits "$popup" "$title"
    menu_item o "$k"
    xs_gone "$title" 10 || xs_fail "its checked menu item left \"$title\" open"
    k=$((k + 1))
  done

  # This screen's X server, window manager and program end before the next screen's start.
  for pid in "${XS_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  XS_PIDS=()
  rm -f "$XS_DIR/display" "$XS_DIR/wm.ready"
}

run_at 1280x1024
run_at 800x600
echo "placement: passed"
