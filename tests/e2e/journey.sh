#!/usr/bin/env bash
# A first-time user with the simulated card: the help window opens by itself, Start begins the
# tour at "Control Base Address", Next walks the six settings circles; on the way the user types
# an address, picks RS-422 and a termination, and programs the port resources, which reach the
# card's registers. Hovering the connectors shows their blue popups; File > Exit ends with status 0.
# Controls are reached at their layout positions inside the popups (each option panel sits at the
# popup's client origin), and the jumpers are read from the screen at their glyphs' centres.
SETUP=$1
OUT=$2
source "$(dirname "$0")/xsession.bash"
xs_start

CLOSED=128,0,0 # a fitted jumper's cap
OPEN=128,128,128 # an open jumper's base

CARD="$OUT/card.log"
rm -f "$CARD"
# The card is jumpered to 2E0, the address the user settles on below.
# The serial configuration goes into a tree of the test's own, through the helper of this build.
ROOT="$OUT/root"
rm -rf "$ROOT" && mkdir -p "$ROOT/etc"
printf '# the administrator'"'"'s\n' >"$ROOT/etc/serial.conf"
SETUP_PORTIO=simulate SETUP_PORTIO_CARDBASE=2E0 SETUP_PORTIO_LOG="$CARD" SETUP_SERIALCONF=helper-simulate \
  SETUP_SERIAL_ROOT="$ROOT" "$SETUP" >"$OUT/setup.log" 2>&1 &
pid=$!
XS_PIDS+=("$pid")

main=$(xs_window Setup 60) || xs_fail "no main window titled Setup"
read -r MX MY MW MH < <(xs_geometry "$main")
blank_x=$((MX + MW - 20)) blank_y=$((MY + MH - 20)) # white client area, far from the board

xs_has_icon "$main" || xs_fail "the main window carries no icon"

# --- The help window opens by itself; Start opens the first settings popup, pinned.
help=$(xs_popup Help)
xs_has_icon "$help" || xs_fail "the help window carries no icon"
xs_shot 01-help
read -r HX HY HW HH < <(xs_geometry "$help")
xs_click $((HX + HW * 2 / 3)) $((HY + HH - 8 - 12)) # Start: two thirds across, 8 above the bottom
xs_gone Help 10 || xs_fail "Start did not hide the help window"
base=$(xs_popup "Control Base Address")
xs_has_icon "$base" || xs_fail "the popup carries no icon"
xdotool mousemove --sync "$blank_x" "$blank_y"
read -r PX PY PW PH < <(xs_geometry "$base")
read -r FX FY FW FH < <(xs_frame_geometry "$base")
# The narrow panel's popup is 194 wide with its frame (the minimum is an outer size).
[ "$FW $PH" = "194 230" ] || xs_fail "Control Base Address popup is $FW wide outside and $PH high inside, expected 194 and 230"

# Find the photograph: what is not white below the title line, the popup blanked out. The popup
# may cover the board's left edge, so the board is placed from its right and bottom edges.
grab=$(xs_grab)
cp "$grab" "$OUT/02-tour-start.png"
read -r bw bh bx by < <(convert "$grab" -fill white -draw "rectangle $FX,$FY $((FX + FW - 1)),$((FY + FH - 1))" \
  -crop "${MW}x$((MH * 3 / 4))+$MX+$((MY + MH / 4))" -fuzz 3% -trim -format '%w %h %X %Y\n' info:)
if [ "$bh" -ne 370 ] || [ "$bw" -lt 390 ] || [ "$bw" -gt 400 ]; then
  xs_fail "the photograph is ${bw}x$bh, expected 400x370"
fi
BX=$((bx + bw - 400)) BY=$((by + bh - 370))
echo "board at $BX,$BY"
[ "$(xs_pixels "$grab" "$((BX + 200)),$((BY + 340))" | awk -F, '{print ($2 > $1 && $2 > $3)}')" = 1 ] ||
  xs_fail "no green board at the photograph's lower middle"

# Pinned: entering and leaving its circle keeps it; the connector's popup coming up afterwards
# shows that the leave has been handled.
xdotool mousemove --sync $((BX + 72)) $((BY + 292)) mousemove --sync "$blank_x" "$blank_y"
xdotool mousemove --sync $((BX + 27)) $((BY + 172))
xs_popup "Serial Connector #1" >/dev/null
[ -n "$(xdotool search --onlyvisible --name '^Control Base Address$')" ] || xs_fail "the tour's first popup was not pinned"
xdotool mousemove --sync "$blank_x" "$blank_y"
xs_gone "Serial Connector #1" 10 || xs_fail "the unpinned connector popup stayed after the mouse left"

# --- Control Base Address: 2E8 cannot be set; the jumpers show 2E0 and "Actual:" appears.
base_glyphs() { # closed/open states A4..A9 -> point specs
  local k=0 state specs=()
  for state in "$@"; do
    specs+=("$((PX + 4 + 20 * k + 9)),$((PY + 72 + 17))=$state")
    k=$((k + 1))
  done
  echo "${specs[@]}"
}
feedback_darkest() { xs_darkest "$(xs_grab)" 73 17 $((PX + 56)) $((PY + 32)); }
expect_feedback() { # shown | empty
  local i d
  for ((i = 0; i < 50; i++)); do
    d=$(feedback_darkest)
    if [ "$1" = shown ]; then awk "BEGIN{exit !($d < 0.5)}" && return 0; else awk "BEGIN{exit !($d > 0.8)}" && return 0; fi
    sleep 0.1
  done
  xs_fail "the \"Actual:\" feedback is not $1 (darkest grey $d)"
}
# shellcheck disable=SC2046
xs_expect_pixels $(base_glyphs $CLOSED $CLOSED $CLOSED $CLOSED $OPEN $OPEN) || xs_fail "jumpers at start are not those of 300"
expect_feedback empty
xs_click $((PX + 64 + 28)) $((PY + 7 + 10))
xdotool key ctrl+a type 2E8
# shellcheck disable=SC2046
xs_expect_pixels $(base_glyphs $CLOSED $OPEN $OPEN $OPEN $CLOSED $OPEN) || xs_fail "jumpers for 2E8 are not those of 2E0"
expect_feedback shown
xs_shot 03-base-2E8
xdotool key ctrl+a type 2E0
expect_feedback empty
# shellcheck disable=SC2046
xs_expect_pixels $(base_glyphs $CLOSED $OPEN $OPEN $OPEN $CLOSED $OPEN) || xs_fail "jumpers for 2E0 changed"

# --- Protocol/Mode: RS-422 picked from the drop-down list with the mouse.
mode=$(xs_next "Control Base Address" "Protocol/Mode")
read -r PX PY PW PH < <(xs_geometry "$mode")
column() { # glyph left, then states of 32 85 R8 4x 42 RL TL -> point specs
  local left=$1 row=0 state specs=()
  shift
  for state in "$@"; do
    specs+=("$((PX + left + 16)),$((PY + 24 + 16 * row + 8))=$state")
    row=$((row + 1))
  done
  echo "${specs[@]}"
}
# shellcheck disable=SC2046
xs_expect_pixels $(column 48 $OPEN $CLOSED $CLOSED $CLOSED $OPEN $OPEN $OPEN) || xs_fail "mode jumpers at start are not RS-485"
before=$(xs_windows_of $pid)
xs_click $((PX + 8 + 84)) $((PY + 144 + 10))
list=$(xs_new_window $pid "$before") || xs_fail "the mode combo box did not drop down"
read -r LX LY LW mode_list_h < <(xs_geometry "$list")
xs_shot 04-mode-list
xs_click $((LX + LW / 2)) $((LY + mode_list_h * 5 / 6)) # third of three items
# shellcheck disable=SC2046
xs_expect_pixels $(column 48 $OPEN $OPEN $OPEN $CLOSED $CLOSED $OPEN $OPEN) || xs_fail "mode jumpers are not RS-422"

# --- Load: four choices in RS-422; End picks the last, "Terminate Both".
load=$(xs_next "Protocol/Mode" Load)
read -r PX PY PW PH < <(xs_geometry "$load")
# shellcheck disable=SC2046
xs_expect_pixels $(column 64 $OPEN $OPEN $OPEN $CLOSED $CLOSED $OPEN $OPEN) || xs_fail "load panel mirrors do not show RS-422"
before=$(xs_windows_of $pid)
xs_click $((PX + 8 + 84)) $((PY + 144 + 10))
list=$(xs_new_window $pid "$before") || xs_fail "the load combo box did not drop down"
read -r LX LY LW load_list_h < <(xs_geometry "$list")
items=$(((load_list_h * 3 + mode_list_h / 2) / mode_list_h))
[ "$items" -eq 4 ] || xs_fail "the load list holds $items items in RS-422, expected 4"
xs_shot 05-load-list
xdotool key End Return
# shellcheck disable=SC2046
xs_expect_pixels $(column 64 $OPEN $OPEN $OPEN $CLOSED $CLOSED $CLOSED $CLOSED) || xs_fail "End did not pick \"Terminate Both\""

# --- Baud Clock Rate and Port Disable: their A9 and A8 mirrors follow the address 2E0.
clock=$(xs_next Load "Baud Clock Rate")
read -r PX PY PW PH < <(xs_geometry "$clock")
xs_expect_pixels "$((PX + 1)),$((PY + 49))=$OPEN" "$((PX + 41)),$((PY + 49))=$OPEN" ||
  xs_fail "Baud Clock Rate: A9 mirror or X8 wrong"
disable=$(xs_next "Baud Clock Rate" "Port Disable")
read -r PX PY PW PH < <(xs_geometry "$disable")
xs_expect_pixels "$((PX + 1)),$((PY + 49))=$CLOSED" "$((PX + 21)),$((PY + 49))=$OPEN" "$((PX + 41)),$((PY + 49))=$OPEN" ||
  xs_fail "Port Disable: A8/A9 mirrors or DF wrong"

# --- Port Resources: configure, choose eight addresses and an IRQ, write them.
resources=$(xs_next "Port Disable" "Port Resources")
read -r PX PY PW PH < <(xs_geometry "$resources")
[ "$PW $PH" = "265 392" ] || xs_fail "Port Resources popup client is $PW x $PH, expected 265 x 392"
xs_click $((PX + 40 + 92)) $((PY + 64 + 12))
warning=$(xs_popup "Access Warning")
xs_shot 06-access-warning
xdotool windowactivate --sync "$warning" key Return
xs_gone "Access Warning" 10 || xs_fail "OK did not close the Access Warning box"
# Second stage: the white port edits replace the button.
xs_expect_pixels "$((PX + 32 + 3)),$((PY + 22 + 10))=255,255,255" || xs_fail "the port edits did not appear"

updown() { # column row up|down count
  local half=18 i
  [ "$3" = up ] && half=6
  local x=$((PX + ($1 == 0 ? 72 : 160) + 7)) y=$((PY + 20 + 26 * $2 + half))
  for ((i = 0; i < $4; i++)); do xs_click "$x" "$y"; done
}
edit_keys() { # column row keys...
  xs_click $((PX + ($1 == 0 ? 32 : 120) + 20)) $((PY + 22 + 26 * $2 + 10))
  shift 2
  xdotool key "$@"
}
updown 0 0 down 1                                # A: 3F0
updown 0 1 up 1                                  # B: 3F8
edit_keys 0 2 Down Down                          # C: 3E8
edit_keys 0 3 Next                               # D: 3B8 (Page Down)
edit_keys 1 0 Next Next Up                       # E: 380
edit_keys 1 1 Prior Down Down Down               # F: 3E0 (Page Up stops at 3F8)
updown 1 2 down 4                                # G: 3D8
mapfile -t twelve < <(printf 'Next\n%.0s' {1..12})
edit_keys 1 3 "${twelve[@]}"                     # H: 100, the lowest
before=$(xs_windows_of $pid)
xs_click $((PX + 200 + 20)) $((PY + 22 + 10))
list=$(xs_new_window $pid "$before") || xs_fail "the IRQ combo box did not drop down"
read -r LX LY LW LH < <(xs_geometry "$list")
xs_click $((LX + LW / 2)) $((LY + LH * 13 / 20)) # seventh of ten items: "A"
xs_shot 07-port-resources
xs_click $((PX + 40 + 92)) $((PY + 184 + 12))
confirm=$(xs_popup Confirmation)
xdotool windowactivate --sync "$confirm" key Return
xs_wait "xdotool search --onlyvisible --name '^Confirmation\$' | grep -qvx '$confirm'" 30 ||
  xs_fail "no closing Confirmation box after the writes"
written=$(xdotool search --onlyvisible --name '^Confirmation$' | grep -vx "$confirm" | head -n 1)
[ "$(xs_title "$written")" = Confirmation ] || xs_fail "closing box is titled \"$(xs_title "$written")\""
xs_shot 08-written
xdotool windowactivate --sync "$written" key Return
xs_gone Confirmation 10 || xs_fail "the closing Confirmation box stayed"

# --- Then "Linux Serial Ports": "Configure Linux" (which has the focus; Space presses it) writes the
# block for these ports into the test's tree; Esc closes the window.
linux=$(xs_popup "Linux Serial Ports")
xs_shot 08-linux-serial-ports
xdotool windowactivate --sync "$linux" key space
xs_wait "grep -qx '/dev/ttyS7 port 0x100 irq 10 uart 16550A baud_base 115200' '$ROOT/etc/serial.conf'" 10 ||
  xs_fail "Configure Linux wrote no block: $(tr '\n' '|' <"$ROOT/etc/serial.conf")"
[ "$(head -n 2 "$ROOT/etc/serial.conf")" = "# the administrator's
# BEGIN TRELLIS card ports (written by setup; replaced by its next run)" ] ||
  xs_fail "serial.conf: $(head -n 2 "$ROOT/etc/serial.conf" | tr '\n' '|')"
grep -qx '/dev/ttyS0 port 0x3F0 irq 10 uart 16550A baud_base 115200' "$ROOT/etc/serial.conf" ||
  xs_fail "port A's line is not in serial.conf"
xs_shot 08-linux-configured
xdotool windowactivate --sync "$linux" key Escape
xs_gone "Linux Serial Ports" 10 || xs_fail "Esc did not close Linux Serial Ports"

# The card at 2E0: index to 2E1, data to 2E2, ten pairs, each byte followed by a wait over 10 ms.
expected_regs="REG 01=7E
REG 02=7F
REG 03=7D
REG 04=77
REG 05=70
REG 06=7C
REG 07=7B
REG 08=20
REG 09=0A
REG 0A=FF"
[ "$(grep '^REG' "$CARD")" = "$expected_regs" ] || xs_fail "card registers: $(grep '^REG' "$CARD" | tr '\n' ' ')"
writes=$(grep '^W' "$CARD" | awk '{print $2, $3}' | tr '\n' ' ')
[ "$writes" = "02E1 01 02E2 7E 02E1 02 02E2 7F 02E1 03 02E2 7D 02E1 04 02E2 77 02E1 05 02E2 70 02E1 06 02E2 7C 02E1 07 02E2 7B 02E1 08 02E2 20 02E1 09 02E2 0A 02E1 0A 02E2 FF " ] ||
  xs_fail "card writes: $writes"
grep '^W' "$CARD" | sed 's/.*t=//' | awk 'NR > 1 && $1 - last <= 10 {bad = 1} {last = $1} END {exit bad}' ||
  xs_fail "two card writes less than 11 ms apart"

read -r PX PY PW PH < <(xs_geometry "$resources")
xs_click $((PX + PW - 64 + 29)) $((PY + PH - 44 + 12)) # Done
xs_gone "Port Resources" 10 || xs_fail "Done did not close Port Resources"

# --- The connectors' circles light blue and show their popups while the mouse is over them.
xdotool mousemove --sync "$blank_x" "$blank_y"
idle=$(xs_grab)
cp "$idle" "$OUT/09-idle.png"
bluer() { # picture, circle left -> how much bluer than red the circle's box is
  xs_mean_rgb "$1" 44 217 $((BX + $2)) $((BY + 64)) | awk '{print $3 - $1}'
}
for connector in "1 5" "2 349"; do
  read -r n left <<<"$connector"
  xdotool mousemove --sync $((BX + left + 22)) $((BY + 64 + 108))
  xs_popup "Serial Connector #$n" >/dev/null
  [ "$n" = 1 ] || xs_gone "Serial Connector #1" 10 || xs_fail "Serial Connector #1 stayed when the mouse moved on"
  idle_blue=$(bluer "$idle" "$left")
  for ((i = 0; i < 50; i++)); do
    now=$(bluer "$(xs_grab)" "$left")
    awk "BEGIN{exit !($now > $idle_blue + 0.1)}" && break
    sleep 0.1
  done
  awk "BEGIN{exit !($now > $idle_blue + 0.1)}" || xs_fail "connector $n's circle is not lit blue ($idle_blue -> $now)"
  xs_shot "10-connector-$n"
done
xdotool mousemove --sync "$blank_x" "$blank_y"
xs_gone "Serial Connector #2" 10 || xs_fail "Serial Connector #2 stayed after the mouse left"

# --- File > Exit ends the program with status 0.
xs_exit_by_file_menu "$pid" "$MX" "$MY"
echo "journey: passed"
