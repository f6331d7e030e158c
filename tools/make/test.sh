#!/usr/bin/env bash
# Runs every suite, even after one fails, and ends with each runner's summary.
set -uo pipefail
cd "$(dirname "$0")/../.."

failed=()
run() {
  local name=$1
  shift
  echo
  echo "==== $name ===="
  "$@" || failed+=("$name")
}

run "C++ unit and service tests (CTest)" ctest --test-dir build --output-on-failure -j2 --timeout 600
run "Front-end unit tests (Vitest)" npx vitest run
run "End-to-end tests (Playwright, Chromium)" npx vitest run --config tests/e2e/vitest.config.ts

echo
if ((${#failed[@]})); then
  echo "FAILED suites: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
