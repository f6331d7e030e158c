#!/usr/bin/env bash
# Runs every benchmark of this folder in name order; each prints its own figures.
set -euo pipefail
cd "$(dirname "$0")"
for bench in ./*-bench.sh; do
  [ -e "$bench" ] || continue
  echo "== ${bench#./}"
  "$bench"
done
