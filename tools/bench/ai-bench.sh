#!/usr/bin/env bash
# Delay the service adds to a streamed text answer: the fake provider stamps
# each piece with the moment it writes it, and a client reading
# /api/ai/text/stream through tovani-server notes when each piece arrives.
# Prints the 50th and 99th percentile and the largest delay (target: p99 < 20 ms).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
SERVER="${TOVANI_SERVER:-$ROOT/build/bin/tovani-server}"
PIECES="${BENCH_PIECES:-500}"
PIECE_DELAY_MS="${BENCH_PIECE_DELAY_MS:-5}"
WORK="$(mktemp -d /tmp/tovani-ai-bench-XXXXXX)"
PIDS=()

cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# Starts a process whose first lines name its address; prints that address.
wait_for_address() {
  local log=$1
  for _ in $(seq 1 100); do
    grep -q "listening on" "$log" && break
    sleep 0.1
  done
  sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$log" | head -n 1
}

node "$ROOT/tools/fake-provider/server.mjs" >"$WORK/provider.log" 2>&1 &
PIDS+=($!)
PROVIDER="$(wait_for_address "$WORK/provider.log")"
[ -n "$PROVIDER" ] || { echo "fake provider did not start"; cat "$WORK/provider.log"; exit 1; }

"$SERVER" --listen 127.0.0.1:0 --data "$WORK/data" --provider-url "$PROVIDER/v1" >"$WORK/server.log" 2>&1 &
PIDS+=($!)
ORIGIN="$(wait_for_address "$WORK/server.log")"
[ -n "$ORIGIN" ] || { echo "tovani-server did not start"; cat "$WORK/server.log"; exit 1; }

PROVIDER="$PROVIDER" ORIGIN="$ORIGIN" PIECES="$PIECES" PIECE_DELAY_MS="$PIECE_DELAY_MS" node --input-type=module <<'EOF'
const { PROVIDER, ORIGIN, PIECES, PIECE_DELAY_MS } = process.env;
const post = async (url, body, token) => {
  const response = await fetch(url, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${url}: ${response.status} ${await response.text()}`);
  return response;
};
const { token } = await (await post(`${ORIGIN}/api/auth/register`,
  { name: 'bench', email: 'bench@example.com', password: 'password123' })).json();
await fetch(`${ORIGIN}/api/provider/models`, {
  method: 'PUT',
  headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
  body: JSON.stringify({ apiKey: 'sk-bench', chatModel: 'gpt-4o-mini', chatModels: ['gpt-4o-mini'] }),
});
await post(`${PROVIDER}/__control/stream`, { stampCount: Number(PIECES), pieceDelayMs: Number(PIECE_DELAY_MS) });

const now = () => performance.timeOrigin + performance.now();
const response = await post(`${ORIGIN}/api/ai/text/stream`, { messages: [{ role: 'user', content: 'bench' }] }, token);
const decoder = new TextDecoder();
const delays = [];
let buffer = '';
for await (const bytes of response.body) {
  const arrived = now();
  buffer += decoder.decode(bytes, { stream: true });
  const lines = buffer.split('\n');
  buffer = lines.pop();
  for (const line of lines) {
    if (!line.startsWith('data: {')) continue;
    for (const stamp of JSON.parse(line.slice(6)).text.split(';')) {
      if (stamp) delays.push(arrived - Number(stamp));
    }
  }
}
delays.sort((a, b) => a - b);
const at = (q) => delays[Math.min(delays.length - 1, Math.ceil(q * delays.length) - 1)];
console.log(`ai stream: ${delays.length} pieces, ${PIECE_DELAY_MS} ms apart, provider -> service -> client delay`);
console.log(`  p50 ${at(0.5).toFixed(2)} ms   p99 ${at(0.99).toFixed(2)} ms   max ${delays.at(-1).toFixed(2)} ms   (target p99 < 20 ms)`);
if (delays.length !== Number(PIECES)) {
  console.error(`expected ${PIECES} pieces, received ${delays.length}`);
  process.exit(1);
}
EOF
