#!/usr/bin/env bash
# The director desk's video export (10 s, 20 characters: speed against real time, frame count) and
# its backdrop picture build (4096 × 2048: time, longest main-thread task), in Debian's Chromium; the
# export again in the desktop window (the built host under Xvfb), which needs `make build` first.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node tools/bench/capture/bench.mjs
