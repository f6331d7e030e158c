# Shared by the benchmark scripts: start a throw-away service and read wrk's figures.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# start_service VAR_ORIGIN [extra args...]: starts tovani-server on a free port
# with a temporary data directory; stop_service ends it.
start_service() {
  bench_data=$(mktemp -d)
  bench_log="$bench_data.log"
  "$repo_root/build/bin/tovani-server" --listen 127.0.0.1:0 --data "$bench_data" "${@:2}" > "$bench_log" 2>&1 &
  bench_pid=$!
  local found=""
  for _ in $(seq 100); do
    found=$(grep -o 'http://127.0.0.1:[0-9]*' "$bench_log" | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.05
  done
  [ -n "$found" ] || { echo "tovani-server did not start:"; cat "$bench_log"; exit 1; }
  printf -v "$1" "%s" "$found"
}

stop_service() {
  kill "$bench_pid" 2>/dev/null || true
  wait "$bench_pid" 2>/dev/null || true
  rm -rf "$bench_data" "$bench_log"
}

# register_user ORIGIN EMAIL: prints the new session token.
register_user() {
  curl -fsS -X POST "$1/api/auth/register" -H 'Content-Type: application/json' \
    -d "{\"name\":\"bench\",\"email\":\"$2\",\"password\":\"password123\"}" |
    sed -E 's/.*"token":"([0-9a-f]+)".*/\1/'
}

# wrk_report LABEL wrk-args...: 64 connections, 10 s; prints requests/s and p99.
wrk_report() {
  local label=$1
  shift
  local out
  out=$(wrk -t2 -c64 -d10s --latency "$@")
  local rps p99
  rps=$(awk '/Requests\/sec/ {print $2}' <<< "$out")
  p99=$(awk '$1 == "99%" {print $2}' <<< "$out")
  printf '%-40s %12s req/s   p99 %s\n' "$label" "$rps" "$p99"
  if grep -q 'Non-2xx' <<< "$out"; then grep 'Non-2xx' <<< "$out"; fi
}
