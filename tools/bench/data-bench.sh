#!/usr/bin/env bash
# Canvas and media figures of tovani-server on this machine:
#   - PUT and GET of a 1 MB canvas document (requests per second, 99th percentile), with wrk;
#   - upload of a 10 MB image as a data URL;
#   - export and import of a project holding 50 MB of media, with the server's peak memory.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
SERVER="${TOVANI_SERVER:-$ROOT/build/bin/tovani-server}"
DURATION="${BENCH_DURATION:-10s}"
WORK="$(mktemp -d /tmp/tovani-data-bench-XXXXXX)"
SERVER_PID=""

cleanup() {
  if [ -n "$SERVER_PID" ]; then kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

start_server() {
  "$SERVER" --listen 127.0.0.1:0 --data "$WORK/data" >"$WORK/server.log" 2>&1 &
  SERVER_PID=$!
  for _ in $(seq 1 100); do
    grep -q "listening on" "$WORK/server.log" && break
    sleep 0.1
  done
  ORIGIN="$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$WORK/server.log" | head -n 1)"
  [ -n "$ORIGIN" ] || { echo "tovani-server did not start"; cat "$WORK/server.log"; exit 1; }
  API="$ORIGIN/api"
}
stop_server() {
  kill "$SERVER_PID"
  wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=""
}
peak_rss_mb() { awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$SERVER_PID/status"; }

start_server

TOKEN="$(curl -sS -H 'Content-Type: application/json' \
  -d '{"name":"bench","email":"bench@example.com","password":"password123"}' "$API/auth/register" | json_field token)"
AUTH="Authorization: Bearer $TOKEN"
project() {
  curl -sS -H "$AUTH" -H 'Content-Type: application/json' -d "{\"name\":\"$1\",\"type\":\"漫剧\"}" "$API/projects" |
    json_field id
}
CANVAS_PROJECT="$(project canvas)"

write_megabyte_canvas "$WORK/canvas.json"
curl -sS -o /dev/null -X PUT -H "$AUTH" -H 'Content-Type: application/json' --data-binary @"$WORK/canvas.json" \
  "$API/projects/$CANVAS_PROJECT/canvas"

write_wrk_scripts "$WORK"

report_wrk() {
  local label="$1" output="$2"
  local rate p99
  rate="$(awk '/Requests\/sec/ { print $2 }' <<<"$output")"
  p99="$(awk '$1 == "99%" { print $2 }' <<<"$output")"
  echo "$label: $rate requests/s, 99th percentile $p99"
  grep -E "Non-2xx|Socket errors" <<<"$output" || true
}

echo "canvas document: $(stat -c %s "$WORK/canvas.json") bytes, wrk 2 threads, 8 connections, $DURATION each"
report_wrk "PUT canvas (1 MB)" "$(BODY_FILE="$WORK/canvas.json" TOKEN="$TOKEN" wrk -t2 -c8 -d"$DURATION" --latency \
  -s "$WORK/put.lua" "$API/projects/$CANVAS_PROJECT/canvas")"
report_wrk "GET canvas (1 MB)" "$(TOKEN="$TOKEN" wrk -t2 -c8 -d"$DURATION" --latency \
  -s "$WORK/get.lua" "$API/projects/$CANVAS_PROJECT/canvas")"

# Media: 10 MB images as the canvas uploads them, five of them into one project for the project file.
MEDIA_PROJECT="$(project media)"
head -c $((10 * 1024 * 1024)) /dev/urandom >"$WORK/image.bin"
{
  printf '{"projectId":"%s","kind":"image","name":"bench.png","dataUrl":"data:image/png;base64,' "$MEDIA_PROJECT"
  base64 -w 0 "$WORK/image.bin"
  printf '"}'
} >"$WORK/upload.json"
for i in 1 2 3 4 5; do
  seconds="$(curl -sS -o "$WORK/upload-answer.json" -w '%{time_total}' -H "$AUTH" -H 'Content-Type: application/json' \
    --data-binary @"$WORK/upload.json" "$API/assets")"
  [ "$i" = 1 ] && echo "upload of a 10 MB image ($(stat -c %s "$WORK/upload.json") bytes of JSON): ${seconds} s"
done
echo "server peak memory after the uploads: $(peak_rss_mb) MB"
# Export on a freshly started server too.
stop_server
start_server
echo "fresh server before the export: peak memory $(peak_rss_mb) MB"

seconds="$(curl -sS -o "$WORK/project.tovani" -w '%{time_total}' -H "$AUTH" "$API/projects/$MEDIA_PROJECT/export")"
echo "export of a project with 50 MB of media ($(stat -c %s "$WORK/project.tovani") bytes): ${seconds} s," \
  "server peak memory $(peak_rss_mb) MB"
# Import on a freshly started server, so its peak memory is the import's own.
stop_server
start_server
echo "fresh server before the import: peak memory $(peak_rss_mb) MB"
seconds="$(curl -sS -o "$WORK/import-answer.json" -w '%{time_total}' -H "$AUTH" -H 'Content-Type: application/json' \
  --data-binary @"$WORK/project.tovani" "$API/projects/import")"
grep -q '"id"' "$WORK/import-answer.json" || { echo "import failed: $(cat "$WORK/import-answer.json")"; exit 1; }
echo "import of that file: ${seconds} s, server peak memory $(peak_rss_mb) MB"
