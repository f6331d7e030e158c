#!/usr/bin/env bash
# The chat page in Chromium against the real service: main-thread time per
# streamed piece with 20 stored sessions of 200 messages (target: under 4 ms,
# and flat as the answer grows), writes of the stored sessions while an
# answer streams, and frame intervals while a 500-message session scrolls.
set -euo pipefail
cd "$(dirname "$0")/../.."
node --experimental-websocket tools/bench/chat-bench.mjs "$@"
