#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the test
# suite, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the Windows compile check and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

scripts/setup.sh

echo "== Tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW3X126_BUILD_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" | tee -a "$summary"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW3X126_BUILD_TESTS=ON -DW3X126_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" | tee -a "$summary"

echo "== Windows compile check"
scripts/windows-check.sh

echo "== Fuzzing"
scripts/fuzz.sh

# Both suites passed (a failure stops the script above): one closing line.
total=$(grep -aoE 'tests failed out of [0-9]+' "$summary" | awk '{s += $5} END {print s + 0}')
echo "tests: $total passed, 0 failed"
