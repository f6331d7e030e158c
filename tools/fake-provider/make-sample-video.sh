#!/usr/bin/env bash
# Writes a one-second 320x180 H.264 MP4 test pattern to the given path.
set -euo pipefail
out=${1:?usage: make-sample-video.sh OUTPUT.mp4}
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i testsrc=size=320x180:rate=10:duration=1 \
  -c:v libx264 -pix_fmt yuv420p -movflags +faststart "$out" 2>/dev/null ||
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i testsrc=size=320x180:rate=10:duration=1 \
    -c:v mpeg4 -movflags +faststart "$out"
