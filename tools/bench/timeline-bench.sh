#!/usr/bin/env bash
# A 20-second timeline with 40 animated characters and 3 camera positions on the director desk's
# layers: JavaScript time per time step and frames dropped during playback, in Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node tools/bench/timeline/bench.mjs
