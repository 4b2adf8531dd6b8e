#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program on its own Xvfb display under a window manager with an accessibility bus,
# and drives it. Usage: run_e2e.sh <tailsum executable> <output folder for screenshots and logs>
# With QT_SCALE_FACTOR set (2, say) the whole run is at that screen density; TAILSUM_E2E_SCREEN
# (1280x800, say) sets the screen's size in device pixels.
set -euo pipefail
program=$(realpath "$1")
out_dir=$(mkdir -p "$2" && realpath "$2")
here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/x_display.sh"
trap x_display_stop EXIT

scale=${QT_SCALE_FACTOR:-1}
x_display_start "$out_dir" \
    "${TAILSUM_E2E_SCREEN:-$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1280 * s, 800 * s }')}"
x_display_manage "$out_dir"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
status=0
# As root the session bus cannot raise its file limit and says so; that line is noise here.
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$3/at-spi.log" 2>&1 &
    "$1" >"$3/tailsum.log" 2>&1 &
    export TAILSUM_PID=$!
    status=0
    timeout --kill-after=5 90 /usr/bin/python3 "$2/drive_window.py" "$3" || status=$?
    [ "$status" -ne 124 ] || echo "e2e: FAIL: the driver did not finish within 90 s" >&2
    kill "$TAILSUM_PID" 2>/dev/null || true
    exit "$status"
' e2e "$program" "$here" "$out_dir" 2> >(grep -v 'Failed to set fd limit' >&2) || status=$?
if [ "$status" -ne 0 ]; then
    import -window root "$out_dir/failure.png" 2>/dev/null || true
    echo "e2e: FAIL (exit $status); program log $out_dir/tailsum.log, screenshots in $out_dir" >&2
fi
exit "$status"
