#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (installing what is
# missing) and runs every test, the real-window ones under Xvfb included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset sanitizer >/dev/null
cmake --build --preset sanitizer -j"$(nproc)"
ctest --preset sanitizer -j"$(nproc)"
scripts/fuzz.sh # clang-14 libFuzzer build, each target fuzzed a few seconds
