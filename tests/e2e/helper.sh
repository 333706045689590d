#!/usr/bin/env bash
# The helper backend in a real window: with SETUP_PORTIO=helper-simulate the program, run as an
# unprivileged user where possible, has the helper write the ten registers of its simulated card
# at "Use These Resources", holding no capability itself; with a helper that refuses, the box
# "Card Not Written" appears and the panel stays in its second stage.
SETUP=$1
OUT=$2
source "$(dirname "$0")/xsession.bash"
xs_start
HELPER=$(cd "$(dirname "$SETUP")/../portio-helper" && pwd)/setup-portio

# The program as nobody when it can be read by nobody (the helper it starts is nobody's too).
AS_USER=()
USER_HOME=$(mktemp -d)
chmod 777 "$USER_HOME"
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$SETUP" 2>/dev/null &&
  setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$HELPER"; then
  AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all)
fi

# Walks the tour to "Port Resources", chooses 3F0 for every port and IRQ "5", confirms.
use_these_resources() {
  main=$(xs_window Setup 60) || xs_fail "no main window titled Setup"
  read -r MX MY MW MH < <(xs_geometry "$main")
  resources=$(xs_tour_to_port_resources) || xs_fail "the tour did not reach Port Resources"
  read -r PX PY PW PH < <(xs_geometry "$resources")
  xs_click $((PX + 40 + 92)) $((PY + 64 + 12))
  warning=$(xs_popup "Access Warning")
  xdotool windowactivate --sync "$warning" key Return
  xs_gone "Access Warning" 10 || xs_fail "OK did not close the Access Warning box"
  local col row
  for col in 0 1; do
    for row in 0 1 2 3; do
      xs_click $((PX + (col == 0 ? 72 : 160) + 7)) $((PY + 20 + 26 * row + 18)) # down: 3F8 -> 3F0
    done
  done
  before=$(xs_windows_of "$pid")
  xs_click $((PX + 200 + 20)) $((PY + 22 + 10))
  list=$(xs_new_window "$pid" "$before") || xs_fail "the IRQ combo box did not drop down"
  read -r LX LY LW LH < <(xs_geometry "$list")
  xs_click $((LX + LW / 2)) $((LY + LH * 7 / 20)) # fourth of ten items: "5"
  xs_click $((PX + 40 + 92)) $((PY + 184 + 12))
  confirm=$(xs_popup Confirmation)
  xdotool windowactivate --sync "$confirm" key Return
}

# --- The helper on its simulated card writes the ten registers.
REPORTS="$OUT/helper-reports.log"
rm -f "$REPORTS"
touch "$REPORTS" && chmod 666 "$REPORTS"
HOME=$USER_HOME XDG_RUNTIME_DIR=$USER_HOME SETUP_PORTIO=helper-simulate SETUP_PORTIO_HELPER="$HELPER" \
  SETUP_PORTIO_LOG="$REPORTS" "${AS_USER[@]}" "$SETUP" >"$OUT/setup.log" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
use_these_resources
xs_wait "xdotool search --onlyvisible --name '^Confirmation\$' | grep -qvx '$confirm'" 30 ||
  xs_fail "no closing Confirmation box after the writes through the helper"
# The window's process holds no capability while the helper is running for it.
setup_pid=$pid # setpriv replaces itself with the program
cap=$(awk '/^CapEff/ {print $2}' "/proc/$setup_pid/status")
echo "program runs as uid $(awk '/^Uid/ {print $2}' "/proc/$setup_pid/status"), CapEff $cap"
if [ "${#AS_USER[@]}" -gt 0 ]; then
  [ "$cap" = 0000000000000000 ] || xs_fail "the window's process has capabilities $cap"
  pgrep -f "setup-portio --simulate 0x300" >/dev/null || xs_fail "the helper is not running for the program"
else
  echo "helper: the program could not be run as nobody here; its capabilities were not checked"
fi
written=$(xdotool search --onlyvisible --name '^Confirmation$' | grep -vx "$confirm" | head -n 1)
xs_shot 01-written
xdotool windowactivate --sync "$written" key Return
# Then the Linux half's window; Esc closes it.
linux=$(xs_popup "Linux Serial Ports")
xdotool windowactivate --sync "$linux" key Escape
xs_gone "Linux Serial Ports" 10 || xs_fail "Esc did not close Linux Serial Ports"
expected=""
for index in 1 2 3 4 5 6 7 8; do expected+="wrote 0x301 0x0$index|wrote 0x302 0x7e|"; done
expected+="wrote 0x301 0x09|wrote 0x302 0x05|wrote 0x301 0x0a|wrote 0x302 0x00|"
got=$(tr '\n' '|' <"$REPORTS")
[ "$got" = "$expected" ] || xs_fail "the helper wrote: $got"
xs_exit_by_file_menu "$pid" "$MX" "$MY"
xs_wait "! pgrep -f 'setup-portio --simulate 0x300' >/dev/null" 10 || xs_fail "the helper outlived the program"

# --- A helper that refuses: the error box, and the panel keeps its second stage.
REFUSER="$USER_HOME/refusing-helper"
printf '#!/bin/sh\necho "refused: no access to ports 0x301-0x302 (ioperm: errno 1, Operation not permitted)"\nexit 3\n' >"$REFUSER"
chmod 755 "$REFUSER"
HOME=$USER_HOME XDG_RUNTIME_DIR=$USER_HOME SETUP_PORTIO=helper-simulate SETUP_PORTIO_HELPER="$REFUSER" \
  "${AS_USER[@]}" "$SETUP" >"$OUT/setup-refused.log" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
use_these_resources
box=$(xs_popup "Card Not Written") || xs_fail "no \"Card Not Written\" box"
xs_shot 02-not-written
[ -z "$(xdotool search --onlyvisible --name '^Confirmation$')" ] || xs_fail "a Confirmation box is shown"
xdotool windowactivate --sync "$box" key Return
xs_gone "Card Not Written" 10 || xs_fail "OK did not close the Card Not Written box"
# Still the second stage: the white port edits, and no Configure button.
xs_expect_pixels "$((PX + 32 + 3)),$((PY + 22 + 10))=255,255,255" || xs_fail "the panel left its second stage"
kill "$pid"
echo "helper: passed"
