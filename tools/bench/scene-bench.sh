#!/usr/bin/env bash
# Dragging a 12 x 12 crowd with the director desk's transform gizmo: JavaScript time per pointer
# move on the whole page, in Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node tools/bench/scene/bench.mjs
