#!/usr/bin/env bash
# Starts the service with data in ./data and, when there is a display, the desktop window.
set -euo pipefail
cd "$(dirname "$0")/../.."

build/bin/tovani-server --listen 127.0.0.1:3210 --data ./data --web-root ./dist &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT INT TERM

for _ in $(seq 50); do
  curl -fsS -o /dev/null http://127.0.0.1:3210/api/health 2>/dev/null && break
  sleep 0.1
done

if [ -x build/bin/tovani ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/bin/tovani
else
  echo "Tovani 服务已启动：请在浏览器中打开 http://127.0.0.1:3210 （按 Ctrl+C 停止）"
  wait "$server"
fi
