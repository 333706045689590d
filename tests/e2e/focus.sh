#!/usr/bin/env bash
# A keyboard user in the "Port Resources" popup: "Configure Port Resources..." asks with the
# "Access Warning" box; after Return the popup is the active window again, the Up arrow changes
# port A's address, and the card is untouched. "Invalid Setting" for port B leaves the keyboard at
# port B's edit. Then the keyboard alone fills the second stage:
# Tab walks port A to H, the IRQ list and "Use These Resources" in the layout's order.
SETUP=$1
OUT=$2
source "$(dirname "$0")/xsession.bash"
xs_start

CARD="$OUT/card.log"
rm -f "$CARD"
SETUP_PORTIO=simulate SETUP_PORTIO_LOG="$CARD" "$SETUP" >"$OUT/setup.log" 2>&1 &
pid=$!
XS_PIDS+=("$pid")

main=$(xs_window Setup 60) || xs_fail "no main window titled Setup"
read -r MX MY MW MH < <(xs_geometry "$main")
resources=$(xs_tour_to_port_resources) || xs_fail "the tour did not reach Port Resources"
read -r PX PY PW PH < <(xs_geometry "$resources")

# The edit of port row $1 (0 for A) as drawn on the screen, into $2.
port_edit() { convert "$(xs_grab)" -crop "41x21+$((PX + 32))+$((PY + 22 + 26 * $1))" +repage "$2"; }
# Whether the edit of port row $1 differs from its picture port-$1-before.png.
port_changed() {
  port_edit "$1" "$OUT/port-$1-after.png"
  local diff
  diff=$(compare -metric AE "$OUT/port-$1-before.png" "$OUT/port-$1-after.png" null: 2>&1 || true)
  [ "${diff%% *}" != 0 ]
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

xs_click $((PX + 40 + 92)) $((PY + 64 + 12)) # Configure Port Resources...
warning=$(xs_popup "Access Warning")
xs_wait "active_is $warning" 10 || xs_fail "the Access Warning box is not the active window"
xs_shot 01-access-warning
xdotool key Return
xs_gone "Access Warning" 10 || xs_fail "Return did not close the Access Warning box"
xs_expect_pixels "$((PX + 32 + 3)),$((PY + 22 + 10))=255,255,255" || xs_fail "the port edits did not appear"
xs_wait "active_is $resources" 10 ||
  xs_fail "after the box the active window is $(xdotool getactivewindow), not the Port Resources popup"
xs_shot 02-second-stage
port_edit 0 "$OUT/port-0-before.png"
xdotool key Up
changed=0
xs_wait "port_changed 0" 5 && changed=1
xs_shot 03-after-up
[ "$changed" = 1 ] || xs_fail "the Up arrow did not change port A's text"
active_is "$resources" || xs_fail "the Port Resources popup lost the focus to the Up arrow"
! grep -q '^W' "$CARD" 2>/dev/null || xs_fail "the card was written: $(grep '^W' "$CARD" | head -n 3)"

# A second box, for port B that has no address yet, gives the focus back to port B's edit: the Up
# arrow then chooses port B's address.
read -r PX PY PW PH < <(xs_geometry "$resources")
xs_click $((PX + 40 + 92)) $((PY + 184 + 12)) # Use These Resources
invalid=$(xs_popup "Invalid Setting")
xs_wait "active_is $invalid" 10 || xs_fail "the Invalid Setting box is not the active window"
xdotool key Return
xs_gone "Invalid Setting" 10 || xs_fail "Return did not close the Invalid Setting box"
xs_wait "active_is $resources" 10 ||
  xs_fail "after the second box the active window is $(xdotool getactivewindow), not the Port Resources popup"
port_edit 1 "$OUT/port-1-before.png"
xdotool key Up
changed=0
xs_wait "port_changed 1" 5 && changed=1
xs_shot 03b-port-b-after-up
[ "$changed" = 1 ] || xs_fail "after \"Invalid Setting\" for port B, the Up arrow did not change port B's text"

# Tab from port A through port H, the IRQ list and "Use These Resources", choosing as it goes: a
# wrong order leaves a port at "***" or the IRQ unchosen ("Invalid Setting"), or presses another
# button. Space on "Use These Resources" then asks for the confirmation, answered with Escape.
xs_click $((PX + 32 + 20)) $((PY + 22 + 10)) # port A's edit
for port in B C D E F G H; do xdotool key Tab Up; done
xdotool key Tab Down Tab space
confirm=$(xs_popup "Confirmation")
xs_shot 04-confirmation
xs_wait "active_is $confirm" 10 || xs_fail "the Confirmation box is not the active window"
xdotool key Escape
xs_gone "Confirmation" 10 || xs_fail "Escape did not close the Confirmation box"
xs_wait "active_is $resources" 10 || xs_fail "after the confirmation the Port Resources popup is not active"
! grep -q '^W' "$CARD" 2>/dev/null || xs_fail "the card was written after Cancel: $(grep '^W' "$CARD" | head -n 3)"

xs_exit_by_file_menu "$pid" "$MX" "$MY"
echo "focus: passed"
