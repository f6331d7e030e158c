#!/usr/bin/env bash
# Start to first paint of the real main page and peak memory (all processes):
# the desktop host beside WebKitGTK's MiniBrowser and Chromium in app mode
# showing the same page from tovani-server. Needs `make build` first.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${HOST_BENCH_RUNS:-3}
if [ -n "${DISPLAY:-}" ]; then
  exec node tools/bench/host-bench.mjs "$runs"
fi
exec xvfb-run -a -s "-screen 0 1920x1200x24" node tools/bench/host-bench.mjs "$runs"
