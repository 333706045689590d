#!/usr/bin/env bash
# At QT_SCALE_FACTOR=2 on a large screen every window has twice its size in device pixels, the
# photograph and its circles are drawn in device pixels (not doubled from half resolution), the
# jumper glyphs stay crisp (their exact colours, no blur) and no button text is cut off.
SETUP=$1
OUT=$2
XS_SCALE=2
source "$(dirname "$0")/xsession.bash"
xs_start 2560x2048
S=$XS_SCALE
CLOSED=128,0,0
OPEN=128,128,128

QT_SCALE_FACTOR=$S SETUP_PORTIO=simulate SETUP_PORTIO_LOG="$OUT/card.log" "$SETUP" >"$OUT/setup.log" 2>&1 &
pid=$!
XS_PIDS+=("$pid")

main=$(xs_window Setup 60) || xs_fail "no main window titled Setup"
xs_wait "xprop -id $main _NET_WM_STATE | grep -q MAXIMIZED_HORZ" 10 || xs_fail "main window not maximised"
read -r MX MY MW MH < <(xs_geometry "$main")
[ "$MW" -eq 2560 ] || xs_fail "main window is $MW wide on a 2560 screen"
blank_x=$((MX + MW - 20)) blank_y=$((MY + MH - 20))

# The help window is sized for a 1024-pixel-high screen in layout pixels: 1041 x 471, doubled.
help=$(xs_popup Help)
read -r HX HY HW HH < <(xs_geometry "$help")
[ "$HW $HH" = "$((1041 * S)) $((471 * S))" ] || xs_fail "help window client is $HW x $HH"
xs_shot help
xs_click $((HX + HW * 2 / 3)) $((HY + HH - (8 + 12) * S)) # Start
xs_gone Help 10 || xs_fail "Start did not hide the help window"

base=$(xs_popup "Control Base Address")
xdotool mousemove --sync "$blank_x" "$blank_y"
read -r PX PY PW PH < <(xs_geometry "$base")
[ "$PW $PH" = "$((194 * S)) $((230 * S))" ] || xs_fail "Control Base Address popup client is $PW x $PH"

# Glyphs: the exact cap and base colours at their centres, and in each glyph only its own few
# colours (outline, cap or base, pins, panel), as a blurred picture would have many more.
specs=()
for k in 0 1 2 3 4 5; do
  state=$CLOSED
  [ "$k" -ge 4 ] && state=$OPEN
  specs+=("$((PX + (4 + 20 * k + 9) * S)),$((PY + (72 + 17) * S))=$state")
done
xs_expect_pixels "${specs[@]}" || xs_fail "jumper glyph colours at 2x are not exact"
grab=$(xs_grab)
cp "$grab" "$OUT/base-popup.png"
for k in 0 1 2 3 4 5; do
  colours=$(convert "$grab" -crop "$((18 * S))x$((34 * S))+$((PX + (4 + 20 * k) * S))+$((PY + 72 * S))" +repage -format '%k' info:)
  [ "$colours" -le 4 ] || xs_fail "glyph $k shows $colours colours: blurred"
done

# The photograph: 800 x 740 device pixels (the popup, blanked out, may cover its left edge).
read -r FX FY FW FH < <(xs_frame_geometry "$base")
read -r bw bh bx by < <(convert "$grab" -fill white -draw "rectangle $FX,$FY $((FX + FW - 1)),$((FY + FH - 1))" \
  -crop "${MW}x$((MH * 3 / 4))+$MX+$((MY + MH / 4))" -fuzz 3% -trim -format '%w %h %X %Y\n' info:)
if [ "$bh" -ne $((370 * S)) ] || [ "$bw" -lt $((390 * S)) ] || [ "$bw" -gt $((400 * S)) ]; then
  xs_fail "the photograph is ${bw}x$bh"
fi
BX=$((bx + bw - 400 * S)) BY=$((by + bh - 370 * S))
[ "$(xs_pixels "$grab" "$((BX + 200 * S)),$((BY + 340 * S))" | awk -F, '{print ($2 > $1 && $2 > $3)}')" = 1 ] ||
  xs_fail "no green board at the photograph's lower middle"

# In device pixels: the photograph and each circle's box differ from their own 2 x 2 blocks.
detailed() { # picture, area of the board in layout pixels (left top width height), what it is
  local b
  b=$(xs_blockiness "$1" $(($4 * S)) $(($5 * S)) $((BX + $2 * S)) $((BY + $3 * S)))
  awk "BEGIN{exit !($b > 0.005)}" || xs_fail "$6 drawn at half resolution (blockiness $b)"
}
detailed "$grab" 200 0 200 200 "the photograph"
detailed "$grab" 157 160 84 84 "the Port Resources circle"
detailed "$grab" 52 282 40 21 "the Control Base Address circle"

# A lit circle: the connector's box turns blue and its popup comes, also in device pixels.
idle_blue=$(xs_mean_rgb "$grab" $((44 * S)) $((217 * S)) $((BX + 5 * S)) $((BY + 64 * S)) | awk '{print $3 - $1}')
xdotool mousemove --sync $((BX + 27 * S)) $((BY + 172 * S))
xs_popup "Serial Connector #1" >/dev/null
for ((i = 0; i < 50; i++)); do
  lit=$(xs_grab)
  now=$(xs_mean_rgb "$lit" $((44 * S)) $((217 * S)) $((BX + 5 * S)) $((BY + 64 * S)) | awk '{print $3 - $1}')
  awk "BEGIN{exit !($now > $idle_blue + 0.1)}" && break
  sleep 0.1
done
awk "BEGIN{exit !($now > $idle_blue + 0.1)}" || xs_fail "the connector's circle is not lit blue ($idle_blue -> $now)"
cp "$lit" "$OUT/connector-lit.png"
detailed "$lit" 5 64 44 217 "the lit connector circle"
xdotool mousemove --sync "$blank_x" "$blank_y"
xs_gone "Serial Connector #1" 10 || xs_fail "the connector popup stayed after the mouse left"

# Every settings popup is twice its size at scale 1.
declare -A size1=(["Protocol/Mode"]="194 278" [Load]="194 278" ["Baud Clock Rate"]="233 190"
  ["Port Disable"]="194 190" ["Port Resources"]="265 392")
from="Control Base Address"
for to in "Protocol/Mode" Load "Baud Clock Rate" "Port Disable" "Port Resources"; do
  w=$(xs_next "$from" "$to")
  read -r PX PY PW PH < <(xs_geometry "$w")
  read -r w1 h1 <<<"${size1[$to]}"
  [ "$PW $PH" = "$((w1 * S)) $((h1 * S))" ] || xs_fail "\"$to\" popup client is $PW x $PH, expected twice $w1 x $h1"
  from=$to
done

# "Configure Port Resources...": its text keeps clear of the button's edges on both sides.
grab=$(xs_grab)
cp "$grab" "$OUT/port-resources.png"
button_w=$((185 * S)) inset=$((2 * S))
read -r tw tx < <(convert "$grab" -crop "$((button_w - 2 * inset))x$((25 * S - 2 * inset))+$((PX + 40 * S + inset))+$((PY + 64 * S + inset))" \
  +repage -fuzz 25% -trim -format '%w %X\n' info:)
left=$((tx + inset)) right=$((button_w - inset - tx - tw))
if [ "$left" -lt $((4 * S)) ] || [ "$right" -lt $((4 * S)) ]; then
  xs_fail "\"Configure Port Resources...\" text is cut off (margins $left and $right of $button_w)"
fi

# File > Exit.
xs_exit_by_file_menu "$pid" "$MX" "$MY" "$S"
echo "scale200: passed"
