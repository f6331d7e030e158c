#!/usr/bin/env bash
# Media on the canvas, in Chromium against the real service:
#   30 panorama nodes on screen: frame times while panning the canvas (target:
#   p95 under 16.7 ms), the most WebGL contexts alive at once (never more than
#   the viewers' budget) and viewers left blank (none);
#   a 50 MB video dropped on the canvas: time until its node appears and the
#   page's peak JavaScript heap meanwhile.
set -euo pipefail
cd "$(dirname "$0")/../.."
node tools/bench/canvas-media-bench.mjs "$@"
