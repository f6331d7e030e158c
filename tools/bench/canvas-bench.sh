#!/usr/bin/env bash
# Our canvas and React Flow side by side on a 5,000-node graph (see canvas/bench.mjs).
# With --profile [ours|reactflow]: where the long frames of each run go, on pages built without minifying.
set -euo pipefail
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$repo_root"
if [[ "${1:-}" == --profile ]]; then
  npx vite build --config tools/bench/canvas/vite.config.ts --minify false
  node tools/bench/canvas/bench.mjs build/bin/tovani-server build/bench-canvas "$@"
else
  npx vite build --config tools/bench/canvas/vite.config.ts
  node tools/bench/canvas/bench.mjs build/bin/tovani-server build/bench-canvas
fi
