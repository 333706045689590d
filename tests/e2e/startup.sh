#!/usr/bin/env bash
# A user starts setup on a desktop: one maximised window "Setup" with the menus File and Help;
# File > Exit ends it. Without port access the "Warning" box comes first.
SETUP=$1
OUT=$2
source "$(dirname "$0")/xsession.bash"
xs_start

# Without port access: the driver warning, answered with OK, then the main window.
SETUP_PORTIO=absent "$SETUP" >"$OUT/absent.log" 2>&1 &
pid=$!
XS_PIDS+=($pid)
warn=$(xs_window Warning 60) || xs_fail "no Warning box without port access"
xs_shot warning
xdotool windowactivate --sync "$warn" key Return
main=$(xs_window Setup 30) || xs_fail "no main window after the Warning box"
[ -z "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null)" ] || xs_fail "Warning box still shown"
kill "$pid"; wait "$pid" 2>/dev/null || true

# With the simulated card: no warning; maximised main window.
SETUP_PORTIO=simulate SETUP_PORTIO_LOG="$OUT/card.log" "$SETUP" >"$OUT/setup.log" 2>&1 &
pid=$!
XS_PIDS+=($pid)
main=$(xs_window Setup 60) || xs_fail "no main window titled Setup"
xs_wait "xprop -id $main _NET_WM_STATE | grep -q MAXIMIZED_HORZ" 10 || xs_fail "main window not maximised"
xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED_VERT || xs_fail "main window not maximised vertically"
[ -z "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null)" ] || xs_fail "Warning box with the simulated card"
read -r X Y W H < <(xs_geometry "$main")
[ "$W" -ge 1200 ] || xs_fail "main window only $W wide"
sleep 1
xs_shot main

# Close the help window if it opened by itself, so that the menu bar is reachable.
if help=$(xs_window Help 3); then xdotool windowactivate --sync "$help" key Escape; fi

# Help menu from the keyboard: Alt+H, O opens the help window.
xdotool windowactivate --sync "$main"
xdotool key alt+h
sleep 0.5
xs_shot help-menu
xdotool key o
help=$(xs_window Help 10) || xs_fail "Help > How to use this program showed no help window"
xdotool windowactivate --sync "$help" key Escape
xs_wait "[ -z \"\$(xdotool search --onlyvisible --name '^Help\$')\" ]" 10 || xs_fail "Esc did not hide the help window"

# File menu with the mouse: "File" at the left of the menu bar, then its only item, Exit.
xs_exit_by_file_menu "$pid" "$X" "$Y"
echo "startup: passed"
