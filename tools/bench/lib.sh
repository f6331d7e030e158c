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

# json_field NAME: prints the field NAME of the JSON object read from stdin.
json_field() { node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>console.log(JSON.parse(s)[process.argv[1]]))' "$1"; }

# write_megabyte_canvas FILE: a 1 MB canvas, a few hundred nodes plus one inline
# generated image, as the page saves it.
write_megabyte_canvas() {
  node -e '
    const nodes = [];
    for (let i = 0; i < 400; i++) nodes.push({ id: "node-" + i, type: "text", title: "分镜 " + i,
      position: { x: i * 37.5, y: i * 12.25 }, width: 340, height: 240,
      metadata: { content: "雨夜旧邮局，镜头缓慢推进。".repeat(8), status: "idle", ratio: "16:9", batchCount: 1 } });
    const doc = { nodes, edges: [], viewport: { x: 0, y: 0, zoom: 1 }, backgroundMode: "dots" };
    const padding = 1024 * 1024 - Buffer.byteLength(JSON.stringify(doc)) - 250;
    nodes.push({ id: "inline", type: "image", title: "生成图", position: { x: 0, y: 0 }, width: 340, height: 240,
      metadata: { url: "data:image/png;base64," + "A".repeat(Math.max(0, padding)) } });
    process.stdout.write(JSON.stringify(doc));' > "$1"
}

# write_wrk_scripts DIR: put.lua (a PUT of the file $BODY_FILE) and get.lua, both
# signed in with the token $TOKEN, for wrk -s.
write_wrk_scripts() {
  cat > "$1/put.lua" <<'LUA'
local file = io.open(os.getenv("BODY_FILE"), "rb")
wrk.method = "PUT"
wrk.body = file:read("*a")
file:close()
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "Bearer " .. os.getenv("TOKEN")
LUA
  cat > "$1/get.lua" <<'LUA'
wrk.headers["Authorization"] = "Bearer " .. os.getenv("TOKEN")
LUA
}
