#!/usr/bin/env bash
# Runs a command on a private X server of its own (a free display number) with a window manager, then
# takes both down. Nothing reaches the user's own display.
set -euo pipefail
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "private_desktop: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
wm=
finish() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Waits (5 s at most) until the file exists and isn't empty, or the process ends.
wait_for() {
  local file=$1 pid=$2 log=$3 what=$4
  for _ in $(seq 100); do
    [ -s "$file" ] && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.05
  done
  echo "private_desktop: $what did not start" >&2
  exit 1
}

# The server picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" </dev/null 2>"$work/xvfb.log" &
xvfb=$!
wait_for "$work/display" "$xvfb" "$work/xvfb.log" "the X server"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY XAUTHORITY

# A window manager of its own settings, not the user's; it says when it manages the screen.
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" openbox --sm-disable --startup "sh -c 'echo ready >$work/wm-ready'" </dev/null \
  >"$work/wm.log" 2>&1 &
wm=$!
wait_for "$work/wm-ready" "$wm" "$work/wm.log" "the window manager"

export QT_QPA_PLATFORM=xcb TOLVANE_PRIVATE_DESKTOP=1
"$@"
