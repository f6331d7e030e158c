#!/usr/bin/env bash
# Several tovani-server instances on one PostgreSQL database, behind haproxy,
# all on loopback: how the service runs once one machine is not enough.
#
#   instances.sh [N] [PORT]           start N instances (default 2) behind http://127.0.0.1:PORT
#                                     (default 3210); Ctrl+C stops everything and removes its data
#   instances.sh start DIR [N] [PORT] [sqlite]
#                                     the same in the background, everything kept in DIR; with
#                                     `sqlite`, one instance on its own SQLite file instead (for
#                                     comparing figures through the same load balancer)
#   instances.sh stop DIR             stop what `start DIR` started and remove DIR
#
# Each instance gets its own data directory; all share the database (a throwaway
# PostgreSQL 15 cluster made by cluster.sh), the secret that seals provider keys
# and the media folder. Instance k listens on PORT+k.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo_root=$(cd "$here/../.." && pwd)
server="$repo_root/build/bin/tovani-server"

# wait_for URL: until it answers, for at most ten seconds.
wait_for() {
  for _ in $(seq 100); do
    curl -fsS -o /dev/null "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no answer from $1" >&2
  return 1
}

start_all() {
  local dir=$1 count=$2 port=$3 database=${4:-postgres}
  [ -x "$server" ] || { echo "build first: $server is missing (make build)" >&2; exit 1; }
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  (umask 077; head -c 32 /dev/urandom > "$dir/provider-secret.key")
  mkdir -p "$dir/media"
  local shared=(--secret-key-file "$dir/provider-secret.key" --media "$dir/media")
  if [ "$database" = sqlite ]; then
    count=1
  else
    "$here/cluster.sh" start "$dir/cluster"
    shared+=(--database "$(cat "$dir/cluster/url")")
  fi

  local backends="" web_root=()
  [ -d "$repo_root/dist" ] && web_root=(--web-root "$repo_root/dist")
  for k in $(seq "$count"); do
    "$server" --listen "127.0.0.1:$((port + k))" --data "$dir/instance-$k" "${shared[@]}" \
      --public-url "http://127.0.0.1:$port" "${web_root[@]}" > "$dir/instance-$k.log" 2>&1 &
    echo $! > "$dir/instance-$k.pid"
    wait_for "http://127.0.0.1:$((port + k))/api/health" || { cat "$dir/instance-$k.log" >&2; exit 1; }
    backends+="    server instance-$k 127.0.0.1:$((port + k)) check"$'\n'
  done

  # No stickiness: any instance answers any request. A write sent again with
  # its idempotency key goes where the first one went, since an instance
  # remembers the answers it gave (requests without a key take turns). Long
  # timeouts, since streamed chat answers and video uploads take their time.
  cat > "$dir/haproxy.cfg" <<EOF
global
    maxconn 4096
defaults
    mode http
    timeout connect 5s
    timeout client 10m
    timeout server 10m
frontend tovani
    bind 127.0.0.1:$port
    default_backend instances
backend instances
    balance hdr(Idempotency-Key)
    hash-type consistent
    option httpchk GET /api/health
$backends
EOF
  haproxy -f "$dir/haproxy.cfg" -D -p "$dir/haproxy.pid"
  wait_for "http://127.0.0.1:$port/api/health" || exit 1
  echo "Tovani: $count instance(s) on $database behind http://127.0.0.1:$port"
}

stop_all() {
  local dir=$1 pid
  [ -d "$dir" ] || return 0
  for file in "$dir"/haproxy.pid "$dir"/instance-*.pid; do
    [ -f "$file" ] || continue
    pid=$(head -1 "$file")
    kill "$pid" 2>/dev/null || true
    # Only our own children can be waited for; others are polled until gone.
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  "$here/cluster.sh" stop "$dir/cluster"
  rm -rf "$dir"
}

case "${1:-}" in
  start)
    [ -n "${2:-}" ] || { echo "usage: $0 start DIR [N] [PORT] [sqlite]" >&2; exit 2; }
    start_all "$2" "${3:-2}" "${4:-3210}" "${5:-postgres}"
    ;;
  stop)
    [ -n "${2:-}" ] || { echo "usage: $0 stop DIR" >&2; exit 2; }
    stop_all "$2"
    ;;
  *)
    dir=$(mktemp -d /tmp/tovani-instances-XXXXXX)
    trap 'stop_all "$dir"' EXIT
    trap 'exit 0' INT TERM
    start_all "$dir" "${1:-2}" "${2:-3210}"
    echo "Logs in $dir; press Ctrl+C to stop."
    while sleep 3600; do :; done
    ;;
esac
