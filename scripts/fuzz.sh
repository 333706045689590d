#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (ASan + UBSan) and runs each one briefly on a copy of
# its committed corpus. Fails on any crash, leak, timeout or sanitizer report.
#   FUZZ_SECONDS=<n> scripts/fuzz.sh [hex rtf jpeg portio config serialconf]   (default 5 s per target, all six)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-5}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(hex rtf jpeg portio config serialconf)

command -v clang++-14 >/dev/null || { echo "clang++-14 is missing: run scripts/install-deps.sh" >&2; exit 1; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SETUP_PORTIO=simulate QT_QPA_FONTDIR=/usr/share/fonts/truetype
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
for name in "${targets[@]}"; do
  mkdir -p "$work/$name"
  cp tests/fuzz-corpus/"$name"/* "$work/$name/"
  dict=()
  [ -f fuzz/"$name".dict ] && dict=(-dict=fuzz/"$name".dict)
  echo "== fuzz_$name for ${seconds} s"
  # Findings (crash-*, leak-*, timeout-*, oom-*) are copied to build-fuzz/ before failing.
  if ! build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "${dict[@]}" "$work/$name" 2>"$work/$name.log"; then
    tail -n 60 "$work/$name.log"
    for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$artifact" ] && cp "$artifact" build-fuzz/ && echo "finding kept: build-fuzz/$(basename "$artifact")"
    done
    exit 1
  fi
  grep -E "^stat::(number_of_executed_units|new_units_added)" "$work/$name.log" || true
done
