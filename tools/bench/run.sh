#!/usr/bin/env bash
# Runs every tools/bench/*-bench.sh in name order; each prints its own figures.
set -uo pipefail
cd "$(dirname "$0")"
status=0
for bench in ./*-bench.sh; do
  echo "==== ${bench#./} ===="
  "$bench" || status=1
done
exit $status
