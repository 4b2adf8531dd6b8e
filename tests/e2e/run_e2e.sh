#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program on its own Xvfb display with an accessibility bus, and drives it.
# Usage: run_e2e.sh <tailsum executable> <output folder for screenshots>
# With QT_SCALE_FACTOR set (2, say) the whole run is at that screen density; TAILSUM_E2E_SCREEN
# (1280x800, say) sets the screen's size in device pixels.
set -euo pipefail
program=$(realpath "$1")
out_dir=$(mkdir -p "$2" && realpath "$2")
here=$(dirname "$(realpath "$0")")

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
export DISPLAY=":$display"
scale=${QT_SCALE_FACTOR:-1}
screen="${TAILSUM_E2E_SCREEN:-$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1280 * s, 800 * s }')}x24"
Xvfb "$DISPLAY" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

# A real window manager, so the window gets the frame a desktop gives it.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
done

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    sleep 0.5
    "$1" >"$3/tailsum.log" 2>&1 &
    app=$!
    status=0
    /usr/bin/python3 "$2/drive_window.py" "$3" || status=$?
    kill "$app" 2>/dev/null || true
    exit "$status"
' e2e "$program" "$here" "$out_dir"
