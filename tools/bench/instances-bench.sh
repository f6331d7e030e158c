#!/usr/bin/env bash
# The service beyond one machine, side by side through the same haproxy:
# one instance on SQLite, one and two instances on one PostgreSQL database.
# Figures: GET /api/projects (50 projects) and PUT of a 1 MB canvas, requests
# per second and 99th percentile, and the ratios between the set-ups.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
INSTANCES="$ROOT/tools/postgres/instances.sh"
DURATION="${BENCH_DURATION:-10s}"
PORT="${BENCH_PORT:-3290}"
WORK="$(mktemp -d /tmp/tovani-instances-bench-XXXXXX)"
RUNNING=""

cleanup() {
  [ -z "$RUNNING" ] || "$INSTANCES" stop "$RUNNING" > /dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

write_megabyte_canvas "$WORK/canvas.json"

write_wrk_scripts "$WORK"

# wrk_line LABEL wrk-args...: prints "LABEL rate p99" and remembers the rate in RATE.
wrk_line() {
  local label=$1 out
  shift
  out=$(wrk -t2 -c32 -d"$DURATION" --latency "$@")
  RATE=$(awk '/Requests\/sec/ {print $2}' <<< "$out")
  printf '  %-28s %10s req/s   p99 %s\n' "$label" "$RATE" "$(awk '$1 == "99%" {print $2}' <<< "$out")"
  grep -E 'Non-2xx|Socket errors' <<< "$out" | sed 's/^/    /' || true
}

declare -A GET_RATE PUT_RATE
measure() {
  local name=$1 count=$2 database=$3
  RUNNING="$WORK/$name"
  "$INSTANCES" start "$RUNNING" "$count" "$PORT" "$database" > /dev/null
  local api="http://127.0.0.1:$PORT/api" token project
  token=$(curl -fsS -H 'Content-Type: application/json' \
    -d '{"name":"bench","email":"bench@example.com","password":"password123"}' "$api/auth/register" | json_field token)
  for i in $(seq 50); do
    project=$(curl -fsS -H "Authorization: Bearer $token" -H 'Content-Type: application/json' \
      -d "{\"name\":\"项目 $i\",\"type\":\"漫剧\"}" "$api/projects" | json_field id)
  done
  echo "$name:"
  TOKEN="$token" wrk_line "GET /api/projects (50)" -s "$WORK/get.lua" "$api/projects"
  GET_RATE[$name]=$RATE
  BODY_FILE="$WORK/canvas.json" TOKEN="$token" wrk_line "PUT canvas (1 MB)" -s "$WORK/put.lua" \
    "$api/projects/$project/canvas"
  PUT_RATE[$name]=$RATE
  "$INSTANCES" stop "$RUNNING"
  RUNNING=""
}

echo "through haproxy on 127.0.0.1:$PORT; wrk 2 threads, 32 connections, $DURATION per figure; $(nproc) cores"
measure "SQLite, 1 instance" 1 sqlite
measure "PostgreSQL, 1 instance" 1 postgres
measure "PostgreSQL, 2 instances" 2 postgres

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "ratios (requests per second):"
for figure in GET PUT; do
  declare -n rates="${figure}_RATE"
  printf '  %s: 2 vs 1 PostgreSQL instances %s; 1 PostgreSQL vs 1 SQLite instance %s\n' "$figure" \
    "$(ratio "${rates[PostgreSQL, 2 instances]}" "${rates[PostgreSQL, 1 instance]}")" \
    "$(ratio "${rates[PostgreSQL, 1 instance]}" "${rates[SQLite, 1 instance]}")"
done
