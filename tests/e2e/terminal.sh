#!/usr/bin/env bash
# setup-card at a terminal (tmux), on the simulated card: the window's two questions, where "n"
# writes nothing; then "y" twice, the progress line and the closing text, with the ten registers
# written.
SETUP=$1
OUT=$2
set -u
CARD=$(cd "$(dirname "$SETUP")/../setup-card" && pwd)/setup-card
mkdir -p "$OUT"
fail() { echo "terminal: FAILED: $*"; echo "--- screen:"; tmux capture-pane -p -J -t setup-card 2>/dev/null; exit 1; }
command -v tmux >/dev/null || { echo "terminal: SKIPPED: tmux is not installed (scripts/install-deps.sh)"; exit 77; }

WORK=$(mktemp -d)
trap 'tmux kill-session -t setup-card 2>/dev/null; rm -rf "$WORK"' EXIT
cp "$(dirname "$0")/stack.conf" "$WORK/stack.conf"

# Waits until the screen shows $1 (a grep -E pattern).
screen_shows() {
  for _ in $(seq 100); do
    tmux capture-pane -p -J -t setup-card | grep -qE "$1" && return 0
    sleep 0.1
  done
  return 1
}

run() { # $1: name of the run
  rm -f "$WORK/status" "$OUT/$1.log"
  tmux kill-session -t setup-card 2>/dev/null
  tmux new-session -d -s setup-card -x 200 -y 40 \
    "SETUP_PORTIO=simulate SETUP_PORTIO_LOG=$OUT/$1.log ASAN_OPTIONS=detect_leaks=0 $CARD write --config $WORK/stack.conf; echo \$? >$WORK/status; sleep 600"
}
finished() {
  for _ in $(seq 100); do [ -e "$WORK/status" ] && return 0; sleep 0.1; done
  return 1
}

# "n" at the first question: nothing written, exit 3.
run declined
screen_shows '^Access Warning$' || fail "no Access Warning"
screen_shows 'Continue\? \[y/N\]' || fail "no question after the Access Warning"
tmux send-keys -t setup-card n Enter
finished || fail "setup-card did not end after n"
[ "$(cat "$WORK/status")" = 3 ] || fail "exit status $(cat "$WORK/status") after n, expected 3"
screen_shows 'were not written to the card: the user declined' || fail "no word that nothing was written"
grep -q '^W ' "$OUT/declined.log" 2>/dev/null && fail "the card was written after n"

# "y", then "n" at the Confirmation: still nothing.
run second-declined
screen_shows 'Continue\? \[y/N\]' || fail "no first question"
tmux send-keys -t setup-card y Enter
screen_shows 'Write the port resources\? \[y/N\]' || fail "no Confirmation question"
tmux capture-pane -p -J -t setup-card | grep -q 'Are you sure you want to use these resources?' || fail "Confirmation text missing"
tmux send-keys -t setup-card n Enter
finished || fail "setup-card did not end after the second n"
[ "$(cat "$WORK/status")" = 3 ] || fail "exit status $(cat "$WORK/status") after the second n"
grep -q '^W ' "$OUT/second-declined.log" 2>/dev/null && fail "the card was written after the second n"

# "y" twice: the progress and the closing text; the ten registers on the card.
run written
screen_shows 'Continue\? \[y/N\]' || fail "no first question"
tmux send-keys -t setup-card y Enter
screen_shows 'Write the port resources\? \[y/N\]' || fail "no Confirmation question"
tmux send-keys -t setup-card y Enter
screen_shows 'Writing register [0-9]+ of 10' || fail "no progress while writing"
finished || fail "setup-card did not end after writing"
tmux capture-pane -p -J -t setup-card >"$OUT/written.screen"
[ "$(cat "$WORK/status")" = 0 ] || fail "exit status $(cat "$WORK/status") after writing"
grep -q 'Writing register 10 of 10' "$OUT/written.screen" || fail "the progress did not reach register 10"
grep -q 'The resources have been written to the card.' "$OUT/written.screen" || fail "no closing text"
[ "$(grep -c '^W ' "$OUT/written.log")" = 20 ] || fail "$(grep -c '^W ' "$OUT/written.log") bytes written, expected 20"
grep -q '^REG 0A=0C$' "$OUT/written.log" || fail "lock-RTS register not 0C"
echo "terminal: passed"
