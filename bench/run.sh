#!/usr/bin/env bash
# Runs every benchmark of the setup guide and prints one markdown table with the medians and goals.
#
#   bench/run.sh [runs]        runs: start-up batches per program (default 15)
#
# Start-up: the start-up probe (the program, ended at its first idle moment with the main window
# painted, its 22 circles prepared and the supporter's windows built) and a minimal Qt Widgets
# program (a maximised main window with a menu bar and one label, ended after its first paint) run
# in turn, each batch of $BATCH starts under one /usr/bin/time -v. Wall time per start is the
# batch's elapsed time divided by $BATCH (its clock has 10 ms steps); peak memory is the largest
# resident set of any start in the batch. Both are compared as medians over the batches.
# Instructions: both programs once more under valgrind's callgrind, counting every instruction from
# process start to the same moment; unlike time, the count does not drift with the machine's load.
# Interaction: the Google Benchmark binary bench_interaction (hover to popup, repaints, the card
# write with the longest delay of a queued event meanwhile).
#
# Headless: QT_QPA_PLATFORM=offscreen on the test screen (1280 x 1024), SETUP_PORTIO=simulate.
# Builds the bench preset (Release) into $BUILD_DIR (default build-bench at the top of the tree).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
RUNS=${1:-15}
BATCH=20
JOBS=${JOBS:-2}

# Goals: instructions, start-up and memory as ratios to the minimal program, the rest in ms.
GOAL_INSTRUCTION_RATIO=1.5
GOAL_STARTUP_RATIO=1.3
GOAL_MEMORY_RATIO=1.15
GOAL_WRITE_MIN_MS=200
GOAL_WRITE_MAX_MS=230
GOAL_WRITE_DELAY_MS=20
GOAL_HOVER_FIRST_MS=16
GOAL_HOVER_AGAIN_MS=5
GOAL_REPAINT_MS=5

die() { echo "run.sh: $*" >&2; exit 1; }
[[ -x /usr/bin/time ]] || die "/usr/bin/time is missing (Debian package 'time')"
command -v valgrind >/dev/null || die "valgrind is missing (Debian package 'valgrind'; scripts/install-deps.sh)"
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || die "runs must be a positive number, not '$RUNS'"

# --- build -------------------------------------------------------------------------------------
cmake -S "$ROOT" --preset bench -B "$BUILD_DIR" >/dev/null || die "configure failed (cmake --preset bench)"
cmake --build "$BUILD_DIR" -j "$JOBS" --target minimal_app startup_probe >/dev/null ||
  die "build failed (cmake --build $BUILD_DIR)"
cmake --build "$BUILD_DIR" -j "$JOBS" --target bench_interaction >/dev/null ||
  die "bench_interaction did not build: is Google Benchmark (libbenchmark-dev) installed?"
MINIMAL=$BUILD_DIR/bench/minimal_app
PROBE=$BUILD_DIR/bench/startup_probe
INTERACTION=$BUILD_DIR/bench/bench_interaction

# --- environment -------------------------------------------------------------------------------
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR=$WORK/runtime
export QT_QPA_PLATFORM="offscreen:configfile=$ROOT/tests/screens.json"
export SETUP_PORTIO=simulate

# --- start-up ----------------------------------------------------------------------------------
# One batch: prints "<ms per start> <peak KB>".
batch() {
  local program=$1 report=$WORK/time.txt
  /usr/bin/time -v -o "$report" bash -c '
    for ((i = 0; i < $1; i++)); do "$0" 2>/dev/null || exit $?; done' "$program" "$BATCH" ||
    die "$(basename "$program") failed (exit status $?)"
  awk -v n="$BATCH" '
    /Elapsed \(wall clock\) time/ {
      k = split($NF, t, ":"); s = 0
      for (i = 1; i <= k; i++) s = s * 60 + t[i]
      ms = s * 1000 / n
    }
    /Maximum resident set size/ { kb = $NF }
    END { printf "%.2f %d\n", ms, kb }' "$report"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$WORK/minimal.txt"
: >"$WORK/probe.txt"
echo "start-up: $RUNS batches of $BATCH starts per program, in turn" >&2
for ((r = 0; r < RUNS; r++)); do
  batch "$MINIMAL" >>"$WORK/minimal.txt"
  batch "$PROBE" >>"$WORK/probe.txt"
done
min_ms=$(cut -d' ' -f1 "$WORK/minimal.txt" | median)
min_kb=$(cut -d' ' -f2 "$WORK/minimal.txt" | median)
probe_ms=$(cut -d' ' -f1 "$WORK/probe.txt" | median)
probe_kb=$(cut -d' ' -f2 "$WORK/probe.txt" | median)

# --- instructions ------------------------------------------------------------------------------
# One run each: prints the instruction count callgrind collected.
instructions() {
  local program=$1 log=$WORK/callgrind.log
  valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.out" --log-file="$log" "$program" \
    >/dev/null 2>&1 || die "$(basename "$program") failed under callgrind (see valgrind's log)"
  awk '/Collected :/ { print $NF }' "$log"
}
echo "instructions: both programs under callgrind" >&2
min_ir=$(instructions "$MINIMAL")
probe_ir=$(instructions "$PROBE")
[[ -n $min_ir && -n $probe_ir ]] || die "callgrind reported no instruction count"

# --- interaction -------------------------------------------------------------------------------
echo "interaction: bench_interaction" >&2
"$INTERACTION" --benchmark_out="$WORK/interaction.json" --benchmark_out_format=json \
  --benchmark_report_aggregates_only=true >/dev/null 2>"$WORK/interaction.err" ||
  die "bench_interaction failed: $(tail -3 "$WORK/interaction.err")"

# One field of an aggregate of a benchmark: "time" (real time in ms) or a counter's name.
# Google Benchmark's JSON puts one "key": value per line.
aggregate() {
  awk -v b="$1" -v a="$2" -v c="$3" '
    function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
    /^ *"run_name":/ { run = value($0) }
    /^ *"aggregate_name":/ { agg = value($0) }
    /^ *"real_time":/ { t = value($0) }
    /^ *"time_unit":/ { u = value($0) }
    $0 ~ ("^ *\"" c "\":") { v = value($0) }
    /^ *}/ {
      if (index(run, b "/") == 1 && agg == a) {
        if (c == "time") printf "%.3f\n", t * (u == "ns" ? 1e-6 : u == "us" ? 1e-3 : u == "ms" ? 1 : 1000)
        else print v + 0
        exit
      }
      run = agg = t = u = v = ""
    }' "$WORK/interaction.json"
}
errors=$(awk '/"error_occurred": true/ { bad = 1 } /"error_message":/ && bad { print; bad = 0 }' "$WORK/interaction.json")
[[ -z $errors ]] || die "benchmarks reported errors: $errors"
hover_first=$(aggregate hoverToPopupFirstBuild median time)
hover_again=$(aggregate hoverToPopupShowAgain median time)
repaint=$(aggregate mainWindowRepaint median time)
glyph=$(aggregate glyphRepaint median time)
glyph_realloc=$(aggregate glyphRepaint max reallocations)
write_ms=$(aggregate cardWrite median time)
write_delay=$(aggregate cardWrite max longest_queued_delay_ms)

# --- table -------------------------------------------------------------------------------------
met() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "yes" : "**no**" }'; }
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print (v >= lo && v <= hi) ? "yes" : "**no**" }'; }
millions() { awk -v v="$1" 'BEGIN { printf "%.1f M", v / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

instruction_ratio=$(ratio "$probe_ir" "$min_ir")
startup_ratio=$(ratio "$probe_ms" "$min_ms")
memory_ratio=$(ratio "$probe_kb" "$min_kb")
cat <<TABLE

| measure | median | goal | met? |
|---|---|---|---|
| instructions to first idle, ratio to minimal Qt program | ${instruction_ratio}x ($(millions "$probe_ir") vs $(millions "$min_ir")) | <= ${GOAL_INSTRUCTION_RATIO}x | $(met "$instruction_ratio" "$GOAL_INSTRUCTION_RATIO") |
| start-up to first idle, ratio to minimal Qt program | ${startup_ratio}x ($(printf '%.1f' "$probe_ms") ms vs $(printf '%.1f' "$min_ms") ms) | <= ${GOAL_STARTUP_RATIO}x | $(met "$startup_ratio" "$GOAL_STARTUP_RATIO") |
| peak memory at first idle, ratio to minimal Qt program | ${memory_ratio}x ($((probe_kb / 1024)) MB vs $((min_kb / 1024)) MB) | <= ${GOAL_MEMORY_RATIO}x | $(met "$memory_ratio" "$GOAL_MEMORY_RATIO") |
| hover to popup, first build | ${hover_first} ms | <= ${GOAL_HOVER_FIRST_MS} ms | $(met "$hover_first" "$GOAL_HOVER_FIRST_MS") |
| hover to popup, showing again | ${hover_again} ms | <= ${GOAL_HOVER_AGAIN_MS} ms | $(met "$hover_again" "$GOAL_HOVER_AGAIN_MS") |
| full repaint of the main window | ${repaint} ms | <= ${GOAL_REPAINT_MS} ms | $(met "$repaint" "$GOAL_REPAINT_MS") |
| glyph repaint, surface reallocations | ${glyph} ms, ${glyph_realloc} reallocations | 0 reallocations | $(met "$glyph_realloc" 0) |
| card write, confirmed to closing box | ${write_ms} ms | ${GOAL_WRITE_MIN_MS} to ${GOAL_WRITE_MAX_MS} ms | $(within "$write_ms" "$GOAL_WRITE_MIN_MS" "$GOAL_WRITE_MAX_MS") |
| card write, longest delay of a queued event | $(printf '%.1f' "$write_delay") ms | <= ${GOAL_WRITE_DELAY_MS} ms | $(met "$write_delay" "$GOAL_WRITE_DELAY_MS") |

Instructions: one callgrind run of each program. Start-up: median of $RUNS batches of $BATCH starts each,
programs in turn. Interaction and card write: medians of 15 repetitions (the queued delay: the largest).
Offscreen 1280 x 1024 screen, simulated card; $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'),
load average $(cut -d' ' -f1-3 /proc/loadavg) at the end.
TABLE
