#!/usr/bin/env bash
# Runs every benchmark script of this folder in name order.
set -euo pipefail
cd "$(dirname "$0")"
for script in ./*-bench.sh; do
  echo "==== ${script#./} ===="
  bash "$script"
  echo
done
