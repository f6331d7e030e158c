#!/usr/bin/env bash
# The novel page with a 200,000-character chapter, in Chromium against the
# real service: keystroke-to-paint latency (target: p95 under 16 ms) and the
# chapter saves sent while typing (only the changed chapter, one per pause).
set -euo pipefail
cd "$(dirname "$0")/../.."
node tools/bench/writer-bench.mjs "$@"
