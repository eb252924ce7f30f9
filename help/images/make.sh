#!/usr/bin/env bash
# Takes the help's screen pictures again from the program as it is built now:
# builds the program and the picture program in the given build folder
# (build/ by default), which walks a copy of the program folder offscreen
# through the program's test control, and writes the PNG files beside this
# script. Rebuild the help afterwards.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
cmake --build "$build" --target helpshots -j8
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    "$build/assets/helpshots/helpshots" "$build/program" "$here"
