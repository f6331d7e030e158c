#!/usr/bin/env bash
# The service under abuse: /api/health latency while 64 clients flood sign-in,
# and the service's peak memory while 16 clients send oversized bodies.
# Targets: health p99 under 50 ms; peak memory under 200 MB.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# A fresh service for each figure, so that neither sees what the other left.
start_service origin
register_user "$origin" flood@example.com > /dev/null
node "$repo_root/tools/bench/abuse-bench.mjs" sign-in-flood "$origin" "$bench_pid"
stop_service

start_service origin
node "$repo_root/tools/bench/abuse-bench.mjs" oversized-bodies "$origin" "$bench_pid"
stop_service
