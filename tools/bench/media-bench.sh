#!/usr/bin/env bash
# The image page with 500 tasks in its history, in Chromium against the real
# service: time to the first full render of the list, and main-thread work per
# four-second refresh when nothing changed (target: under 16 ms).
set -euo pipefail
cd "$(dirname "$0")/../.."
node --experimental-websocket tools/bench/media-bench.mjs "$@"
