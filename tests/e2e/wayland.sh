#!/usr/bin/env bash
# In a Wayland session (a headless weston with XWayland) the program runs on X11 unless the user
# asked for a platform: the platform plugin it loads is xcb and its windows are X11 windows. With
# QT_QPA_PLATFORM=wayland it keeps Wayland.
SETUP=$1
OUT=$2
source "$(dirname "$0")/xsession.bash"
command -v weston >/dev/null && command -v Xwayland >/dev/null ||
  xs_fail "weston or Xwayland missing (scripts/install-deps.sh installs them)"
# Qt falls back to X11 by itself when its Wayland plugin is absent; the test would prove nothing.
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  xs_fail "Qt's Wayland platform plugin is missing (qt6-wayland)"

runtime="$XS_DIR/runtime"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=wayland-setup-test --xwayland --width=1280 --height=1024 \
  --idle-time=0 >"$OUT/weston.log" 2>&1 &
XS_PIDS+=($!)
xs_wait "[ -S '$runtime/wayland-setup-test' ] && grep -q 'xserver listening on display' '$OUT/weston.log'" 20 ||
  xs_fail "weston did not start"
export DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$OUT/weston.log" | head -n 1)

# Starts the program in the Wayland session with the extra environment given; prints its pid.
start_setup() {
  local log=$1
  shift
  env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-setup-test SETUP_PORTIO=simulate \
    QT_DEBUG_PLUGINS=1 "$@" "$SETUP" >"$log" 2>&1 &
  echo $!
}
# The platform plugin the program loaded, as its plugin loader reports it.
loaded_platform() { sed -n 's|.*/\(platforms/libq[a-z-]*\.so\)" loaded library.*|\1|p' "$1" | head -n 1; }

# --- A Wayland session, no platform asked for: X11, with the main window an X11 window.
pid=$(start_setup "$OUT/setup-session.log")
XS_PIDS+=("$pid")
xs_wait "[ -n \"\$(loaded_platform '$OUT/setup-session.log')\" ]" 30 || xs_fail "no platform plugin loaded"
[ "$(loaded_platform "$OUT/setup-session.log")" = platforms/libqxcb.so ] ||
  xs_fail "the program loaded $(loaded_platform "$OUT/setup-session.log"), not the X11 plugin"
main=$(xs_window Setup 60) || xs_fail "no X11 window titled Setup"
xs_window Help 30 >/dev/null || xs_fail "no X11 help window"
kill "$pid"
wait "$pid" 2>/dev/null || true

# --- The user's own choice is kept.
pid=$(start_setup "$OUT/setup-chosen.log" QT_QPA_PLATFORM=wayland)
XS_PIDS+=("$pid")
xs_wait "[ -n \"\$(loaded_platform '$OUT/setup-chosen.log')\" ]" 30 || xs_fail "no platform plugin loaded"
[ "$(loaded_platform "$OUT/setup-chosen.log")" = platforms/libqwayland-generic.so ] ||
  xs_fail "with QT_QPA_PLATFORM=wayland the program loaded $(loaded_platform "$OUT/setup-chosen.log")"
kill -0 "$pid" || xs_fail "the program did not run on Wayland"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wayland: passed"
