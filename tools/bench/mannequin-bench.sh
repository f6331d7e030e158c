#!/usr/bin/env bash
# 150 posed characters on the director desk's figures layer: JavaScript time per frame, model
# load time and page memory, in Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node tools/bench/mannequin/bench.mjs
