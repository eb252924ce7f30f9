#!/usr/bin/env bash
# Takes the README's pictures again: walks the program of the given build
# folder (build/ by default) under its own X server, as the walk test does,
# and keeps the pictures of that walk here as small palette PNGs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
python3 "$here/../../tests/e2e/walk.py" --xvfb --program "$build/program" --shots "$shots"
for name in start criteria quiz-right quiz-wrong quiz-end quiz-design quiz-large quiz-full summary preview; do
  if [ ! -f "$shots/$name.png" ]; then
    # The options are dealt at random: a walk may give no right (or no
    # wrong) answer to show.
    echo "This walk took no picture $name.png; run the script again." >&2
    exit 1
  fi
  convert "$shots/$name.png" -dither None -colors 256 "PNG8:$here/$name.png"
done
ls -l "$here"/*.png
