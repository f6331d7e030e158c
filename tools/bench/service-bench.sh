#!/usr/bin/env bash
# Baseline of the service core: health check and a project list of 50 projects.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_service origin
trap stop_service EXIT
token=$(register_user "$origin" bench@example.com)
for i in $(seq 50); do
  curl -fsS -o /dev/null -X POST "$origin/api/projects" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' -d "{\"name\":\"项目 $i\",\"type\":\"漫剧\"}"
done

wrk_report "GET /api/health" "$origin/api/health"
wrk_report "GET /api/projects (50 projects)" -H "Authorization: Bearer $token" "$origin/api/projects"
