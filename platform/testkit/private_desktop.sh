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

# The server picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" </dev/null 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "private_desktop: the X server did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY XAUTHORITY

# A window manager of its own settings, not the user's; it says when it manages the screen.
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" openbox --sm-disable --startup "touch $work/wm-ready" </dev/null \
  >"$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  [ -e "$work/wm-ready" ] && break
  kill -0 "$wm" 2>/dev/null || { cat "$work/wm.log" >&2; exit 1; }
  sleep 0.05
done
[ -e "$work/wm-ready" ] || { echo "private_desktop: the window manager did not start" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb TOLVANE_PRIVATE_DESKTOP=1
"$@"
