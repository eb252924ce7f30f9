#!/usr/bin/env bash
# Runs a command on an X server and a sound server of its own, both private
# to this run and stopped when it ends: Xvfb on a display it picks itself,
# and PulseAudio with one null sink as its only and default output. Qt
# Multimedia's one-shot sounds and GStreamer's sink for the music both talk to
# PulseAudio here, so the program's real sound path runs whole, and the null
# sink takes the samples at the pace of a real card without anyone hearing
# them. The command gets DISPLAY, QT_QPA_PLATFORM=xcb and PULSE_SERVER.
#
#   bench/quiz/withsound.sh COMMAND [ARGS...]
set -euo pipefail
for tool in Xvfb pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "withsound: $tool is missing; scripts/setup bench installs it" >&2
    exit 1
  fi
done

run="$(mktemp -d)"
xpid=""
soundpid=""
stop() {
  [ -z "$soundpid" ] || kill "$soundpid" 2>/dev/null || true
  [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap stop EXIT

# Waits up to ten seconds for a check to hold.
waitfor() {
  for _ in $(seq 100); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Xvfb writes the number of the display it took once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
xpid=$!
if ! waitfor test -s "$run/display"; then
  echo "withsound: Xvfb did not start:" >&2
  cat "$run/xvfb.log" >&2
  exit 1
fi

# No configuration of the machine or the user is read (-n): the server has
# exactly the two modules named here, and its state stays in $run.
mkdir -p "$run/pulse"
HOME="$run" XDG_RUNTIME_DIR="$run" XDG_CONFIG_HOME="$run/config" \
  pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
  --realtime=no --high-priority=no --log-level=error \
  --load="module-null-sink sink_name=null_output" \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$run/pulse/native" \
  2>"$run/pulse.log" &
soundpid=$!
export PULSE_SERVER="unix:$run/pulse/native"
if ! waitfor pactl info >/dev/null 2>&1; then
  echo "withsound: the sound server did not start:" >&2
  cat "$run/pulse.log" >&2
  exit 1
fi

DISPLAY=":$(tr -d '[:space:]' <"$run/display")" QT_QPA_PLATFORM=xcb "$@"
