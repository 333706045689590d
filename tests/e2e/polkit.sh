#!/usr/bin/env bash
# The whole chain as root: a private system bus and polkitd started here, the helper's policy
# where polkitd reads it, and the program's helper backend running the real pkexec to the
# helper on its simulated card (a wrapper adds --simulate; no port is ever written). Then
# setup-card through the same chain from a terminal: as root it writes, as an ordinary user its
# own text agent asks for the password on that terminal. Exits 77 (skipped) with the reason when
# the machine cannot host the chain.
SETUP=$1
OUT=$2
set -u
TESTS=$(cd "$(dirname "$SETUP")/../tests" && pwd)
HELPER=$(cd "$(dirname "$SETUP")/../portio-helper" && pwd)/setup-portio
SRC=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$OUT"
skip() { echo "polkit: SKIPPED: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "needs root, to start the system bus and polkitd"
for tool in pkexec dbus-daemon /usr/lib/polkit-1/polkitd; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
# pkexec clears its environment before it asks polkit, so it reaches only the standard socket.
SOCKET=/run/dbus/system_bus_socket
[ -e "$SOCKET" ] && skip "a system bus already runs at $SOCKET; this test does not touch a real one"
POLICY=/usr/share/polkit-1/actions/org.trellis.setup.portio.policy
[ -e "$POLICY" ] && skip "$POLICY is installed already; this test does not replace it"
RULE=/etc/polkit-1/rules.d/00-setup-portio-test.rules
[ -e "$RULE" ] && skip "$RULE exists already; this test does not replace it"
command -v tmux >/dev/null || skip "tmux is not installed (scripts/install-deps.sh installs it)"

WORK=$(mktemp -d)
chmod 755 "$WORK"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  tmux kill-session -t setup-polkit 2>/dev/null
  rm -f "$POLICY" "$SOCKET" "$RULE"
  rm -rf "$WORK"
}
trap cleanup EXIT

# The wrapper stands at the policy's exec path and can only run the helper on its simulated card.
WRAPPER=$WORK/setup-portio-simulated
REPORTS=$OUT/helper-reports.log
rm -f "$REPORTS"
printf '#!/bin/sh\nexec %s --simulate "$@" 2>>%s\n' "$HELPER" "$REPORTS" >"$WRAPPER"
chmod 755 "$WRAPPER"
sed "s|@SETUP_PORTIO_PATH@|$WRAPPER|" "$SRC/resources/org.trellis.setup.portio.policy.in" >"$POLICY"

cat >"$WORK/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$SOCKET</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
mkdir -p /run/dbus
dbus-daemon --config-file="$WORK/bus.conf" --nofork --nopidfile >"$OUT/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$SOCKET" ] && break; sleep 0.1; done
[ -S "$SOCKET" ] || skip "the private system bus did not start: $(tail -n 3 "$OUT/dbus.log")"

# An ordinary user is asked for the administrator's password, as in an active local session.
mkdir -p "$(dirname "$RULE")"
cat >"$RULE" <<'RULES'
polkit.addRule(function(action, subject) {
  if (action.id == "org.trellis.setup.portio" && subject.user != "root")
    return polkit.Result.AUTH_ADMIN;
});
RULES
DBUS_SYSTEM_BUS_ADDRESS=unix:path=$SOCKET /usr/lib/polkit-1/polkitd --no-debug >"$OUT/polkitd.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.PolicyKit1 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
kill -0 "${pids[1]}" 2>/dev/null || skip "polkitd did not start: $(tail -n 3 "$OUT/polkitd.log")"

# The chain itself: pkexec asks polkitd (root needs no password), then runs the wrapper.
SETUP_PORTIO_POLKIT_TEST=1 SETUP_PORTIO_POLKIT_HELPER=$WRAPPER SETUP_PORTIO_POLKIT_POLICY=$POLICY \
  QT_QPA_PLATFORM=offscreen "$TESTS/test_helperports" throughRealPkexec >"$OUT/test.log" 2>&1
rc=$?
cat "$OUT/test.log"
[ $rc -eq 0 ] || { echo "polkit: the helper backend through pkexec failed"; exit 1; }
grep -q '^PASS.*throughRealPkexec' "$OUT/test.log" || { echo "polkit: the chain was not run"; exit 1; }
count=$(grep -c '^wrote 0x30[12] ' "$REPORTS")
[ "$count" -eq 20 ] || { echo "polkit: the helper reported $count writes, expected 20"; exit 1; }

# No agent: an ordinary user runs the helper backend from a terminal (tmux). pkexec must ask
# nothing there, and the answer must say how to start an agent.
cp "$TESTS/test_helperports" "$WORK/test_helperports"
chmod 755 "$WORK/test_helperports"
chmod 666 "$REPORTS"
USERDIR=$WORK/user
mkdir -p "$USERDIR" && chmod 777 "$USERDIR"
cat >"$WORK/no-agent.sh" <<SCRIPT
#!/bin/sh
cd "$USERDIR"
HOME="$USERDIR" XDG_RUNTIME_DIR="$USERDIR" SETUP_PORTIO_POLKIT_TEST=no-agent SETUP_PORTIO_POLKIT_HELPER="$WRAPPER" \\
  SETUP_PORTIO_POLKIT_POLICY="$POLICY" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \\
  "$WORK/test_helperports" throughRealPkexecWithoutAgent >"$USERDIR/no-agent.log" 2>&1
echo \$? >"$USERDIR/no-agent.status"
SCRIPT
chmod 755 "$WORK/no-agent.sh"
tmux new-session -d -s setup-polkit -x 120 -y 30 \
  "setpriv --reuid=nobody --regid=nogroup --clear-groups $WORK/no-agent.sh; sleep 600"
for _ in $(seq 300); do [ -e "$USERDIR/no-agent.status" ] && break; sleep 0.1; done
screen=$(tmux capture-pane -p -t setup-polkit)
cat "$USERDIR/no-agent.log" 2>/dev/null | tee "$OUT/no-agent.log"
[ -e "$USERDIR/no-agent.status" ] || { echo "polkit: the no-agent run did not finish (stopped at a prompt?)"; echo "$screen"; exit 1; }
if printf '%s' "$screen" | grep -qiE 'password|authenticat'; then
  echo "polkit: something was prompted on the terminal:"; echo "$screen"; exit 1
fi
[ "$(cat "$USERDIR/no-agent.status")" = 0 ] || { echo "polkit: the no-agent answer was wrong"; exit 1; }
grep -q '^PASS.*throughRealPkexecWithoutAgent' "$USERDIR/no-agent.log" || { echo "polkit: the no-agent case was not run"; exit 1; }

# setup-card: pkexec runs the helper at its installed place, where a wrapper stands for the test.
INSTALLED=${SETUP_PORTIO_POLKIT_INSTALLED_HELPER:-}
# An ordinary user must be able to run it: a copy beside the other test binary.
cp "$(cd "$(dirname "$SETUP")/../setup-card" && pwd)/setup-card" "$WORK/setup-card"
chmod 755 "$WORK/setup-card"
CARD=$WORK/setup-card
if [ -z "$INSTALLED" ] || [ -e "$INSTALLED" ]; then
  echo "polkit: setup-card part SKIPPED: no free installed helper path (${INSTALLED:-unset})"
  echo "polkit: passed"
  exit 0
fi
command -v pkttyagent >/dev/null || skip "pkttyagent is not installed (Debian package polkitd)"
mkdir -p "$(dirname "$INSTALLED")"
cp "$WRAPPER" "$INSTALLED"
chmod 755 "$INSTALLED"
trap 'rm -f "$INSTALLED"; cleanup' EXIT
sed "s|@SETUP_PORTIO_PATH@|$INSTALLED|" "$SRC/resources/org.trellis.setup.portio.policy.in" >"$POLICY"
cp "$SRC/tests/e2e/stack.conf" "$USERDIR/stack.conf"
chmod 644 "$USERDIR/stack.conf"
# $1: who (root or nobody); the run's exit status lands in $USERDIR/card.status.
card_in_tmux() {
  rm -f "$USERDIR/card.status" "$REPORTS"
  touch "$REPORTS" && chmod 666 "$REPORTS"
  tmux kill-session -t setup-polkit 2>/dev/null
  local run="SETUP_PORTIO=helper ASAN_OPTIONS=detect_leaks=0 $CARD write --config $USERDIR/stack.conf --yes; echo \$? >$USERDIR/card.status; sleep 600"
  if [ "$1" = root ]; then
    tmux new-session -d -s setup-polkit -x 200 -y 30 "cd $USERDIR; $run"
  else
    tmux new-session -d -s setup-polkit -x 200 -y 30 \
      "setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c 'cd $USERDIR; HOME=$USERDIR $run'"
  fi
}
pane() { tmux capture-pane -p -J -t setup-polkit; }

# As root: polkit lets root through without a password, pkexec runs the helper, ten registers.
card_in_tmux root
for _ in $(seq 300); do [ -e "$USERDIR/card.status" ] && break; sleep 0.1; done
pane >"$OUT/card-root.screen"
[ "$(cat "$USERDIR/card.status" 2>/dev/null)" = 0 ] || { echo "polkit: setup-card as root failed:"; cat "$OUT/card-root.screen"; exit 1; }
count=$(grep -c '^wrote 0x30[12] ' "$REPORTS")
[ "$count" -eq 20 ] || { echo "polkit: setup-card's helper reported $count writes, expected 20"; exit 1; }
grep -q 'The resources have been written to the card.' "$OUT/card-root.screen" || { echo "polkit: no closing text"; exit 1; }

# As an ordinary user: setup-card's own agent asks for the administrator's password on this
# terminal; a wrong one is refused, nothing is written and setup-card says so with exit 3.
card_in_tmux nobody
asked=
for _ in $(seq 300); do pane | grep -q 'Password:' && { asked=1; break; }; sleep 0.1; done
pane >"$OUT/card-user.screen"
[ -n "$asked" ] || { echo "polkit: setup-card's agent asked no password on the terminal:"; cat "$OUT/card-user.screen"; exit 1; }
grep -q 'org.trellis.setup.portio' "$OUT/card-user.screen" || { echo "polkit: the prompt does not name the action"; exit 1; }
tmux send-keys -t setup-polkit 'not-the-password' Enter
for _ in $(seq 300); do [ -e "$USERDIR/card.status" ] && break; sleep 0.1; done
pane >"$OUT/card-user.screen"
[ "$(cat "$USERDIR/card.status" 2>/dev/null)" = 3 ] || { echo "polkit: setup-card with a wrong password did not exit 3:"; cat "$OUT/card-user.screen"; exit 1; }
grep -q 'The port resources were not written to the card: ' "$OUT/card-user.screen" || { echo "polkit: no honest error"; cat "$OUT/card-user.screen"; exit 1; }
[ "$(grep -c '^wrote ' "$REPORTS")" -eq 0 ] || { echo "polkit: the card was written without authorization"; exit 1; }

# The second action: setup-card linux-config --apply as an ordinary user, through the real pkexec
# to the serial configuration helper at its installed place (a wrapper gives it the test's tree),
# authorized by a rule for this test.
SERIALCONF=${SETUP_PORTIO_POLKIT_INSTALLED_SERIALCONF:-}
SERIALCONF_POLICY=/usr/share/polkit-1/actions/org.trellis.setup.serialconf.policy
SERIALCONF_RULE=/etc/polkit-1/rules.d/00-setup-serialconf-test.rules
if [ -z "$SERIALCONF" ] || [ -e "$SERIALCONF" ] || [ -e "$SERIALCONF_POLICY" ] || [ -e "$SERIALCONF_RULE" ]; then
  echo "polkit: serial configuration part SKIPPED: its places are taken or unknown"
  echo "polkit: passed"
  exit 0
fi
ROOTTREE=$WORK/tree
mkdir -p "$ROOTTREE/etc" && chmod 755 "$ROOTTREE" "$ROOTTREE/etc"
printf '# the administrator'"'"'s\n' >"$ROOTTREE/etc/serial.conf"
printf '#!/bin/sh\nexec env -u PKEXEC_UID %s --root %s\n' \
  "$(cd "$(dirname "$SETUP")/../portio-helper" && pwd)/setup-serialconf" "$ROOTTREE" >"$SERIALCONF"
chmod 755 "$SERIALCONF"
trap 'rm -f "$INSTALLED" "$SERIALCONF" "$SERIALCONF_POLICY" "$SERIALCONF_RULE"; cleanup' EXIT
sed "s|@SETUP_SERIALCONF_PATH@|$SERIALCONF|" "$SRC/resources/org.trellis.setup.serialconf.policy.in" >"$SERIALCONF_POLICY"
cat >"$SERIALCONF_RULE" <<'RULES'
polkit.addRule(function(action, subject) {
  if (action.id == "org.trellis.setup.serialconf" && subject.user == "nobody")
    return polkit.Result.YES;
});
RULES
sleep 1 # polkitd reads new actions and rules when they appear
rm -f "$USERDIR/card.status"
tmux kill-session -t setup-polkit 2>/dev/null
tmux new-session -d -s setup-polkit -x 200 -y 30 \
  "setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c 'cd $USERDIR; HOME=$USERDIR ASAN_OPTIONS=detect_leaks=0 $CARD linux-config --config $USERDIR/stack.conf --apply; echo \$? >$USERDIR/card.status; sleep 600'"
for _ in $(seq 300); do [ -e "$USERDIR/card.status" ] && break; sleep 0.1; done
pane >"$OUT/serialconf.screen"
[ "$(cat "$USERDIR/card.status" 2>/dev/null)" = 0 ] || { echo "polkit: linux-config --apply through pkexec failed:"; cat "$OUT/serialconf.screen"; exit 1; }
grep -q 'Written to /etc/serial.conf.' "$OUT/serialconf.screen" || { echo "polkit: no word of the write"; exit 1; }
grep -qx '/dev/ttyS4 port 0x100 irq 5 uart 16550A baud_base 115200' "$ROOTTREE/etc/serial.conf" ||
  { echo "polkit: the block is not in the tree:"; cat "$ROOTTREE/etc/serial.conf"; exit 1; }
[ "$(head -n 1 "$ROOTTREE/etc/serial.conf")" = "# the administrator's" ] || { echo "polkit: the administrator's line moved"; exit 1; }
[ "$(stat -c %U "$ROOTTREE/etc/serial.conf")" = root ] || { echo "polkit: serial.conf changed its owner"; exit 1; }
echo "polkit: passed"
