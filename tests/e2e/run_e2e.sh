#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program on its own Xvfb display under a window manager with an accessibility bus,
# and drives it. Usage: run_e2e.sh <tailsum executable> <output folder for screenshots and logs>
# With TAILSUM_E2E_IM=ibus every key goes through an IBus daemon of the run's own.
# With QT_SCALE_FACTOR set (2, say) the whole run is at that screen density; TAILSUM_E2E_SCREEN
# (1280x800, say) sets the screen's size in device pixels. TAILSUM_TIMEOUT_SCALE stretches every
# bound (scripts/bounds.sh).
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
TAILSUM_BOUND_IBUS=$(tailsum_bound 30) TAILSUM_BOUND_DRIVER=$(tailsum_bound 240)
export TAILSUM_BOUND_IBUS TAILSUM_BOUND_DRIVER
status=0
# As root the session bus cannot raise its file limit and says so; that line is noise here.
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$3/at-spi.log" 2>&1 &
    if [ "${TAILSUM_E2E_IM:-}" = ibus ]; then
        # Typing through the IBus input method, as on most X11 desktops; its files go to the
        # output folder, not the caller'"'"'s home.
        export XDG_CONFIG_HOME="$3/config" XDG_CACHE_HOME="$3/cache"
        ibus-daemon --panel=disable --emoji-extension=disable --xim >"$3/ibus.log" 2>&1 &
        deadline=$((SECONDS + TAILSUM_BOUND_IBUS))
        until IBUS_ADDRESS=$(ibus address 2>/dev/null) && [ -n "$IBUS_ADDRESS" ] &&
            [ "$IBUS_ADDRESS" != "(null)" ]; do
            if [ "$SECONDS" -ge "$deadline" ]; then
                echo "e2e: FAIL: ibus-daemon gave no address within $TAILSUM_BOUND_IBUS s;" \
                    "its log: $3/ibus.log" >&2
                exit 1
            fi
            sleep 0.1
        done
        export IBUS_ADDRESS QT_IM_MODULE=ibus QT_LOGGING_RULES="qt.qpa.input*=true"
    fi
    "$1" >"$3/tailsum.log" 2>&1 &
    export TAILSUM_PID=$!
    status=0
    timeout --kill-after=5 "$TAILSUM_BOUND_DRIVER" /usr/bin/python3 "$2/drive_window.py" "$3" ||
        status=$?
    [ "$status" -ne 124 ] ||
        echo "e2e: FAIL: the driver did not finish within $TAILSUM_BOUND_DRIVER s" >&2
    if [ "${TAILSUM_E2E_IM:-}" = ibus ] && ! grep -q filterEventFinished "$3/tailsum.log"; then
        echo "e2e: FAIL: no key went through IBus; the program log: $3/tailsum.log" >&2
        status=1
    fi
    kill "$TAILSUM_PID" 2>/dev/null || true
    # Qt warns when a screen reader asks its table for a child it does not count.
    if grep -q indexOfChild "$3/tailsum.log"; then
        echo "e2e: FAIL: the program wrote $(grep -c indexOfChild "$3/tailsum.log") indexOfChild" \
            "warnings; the program log: $3/tailsum.log" >&2
        status=1
    fi
    exit "$status"
' e2e "$program" "$here" "$out_dir" 2> >(grep -v 'Failed to set fd limit' >&2) || status=$?
if [ "$status" -ne 0 ]; then
    import -window root "$out_dir/failure.png" 2>/dev/null || true
    echo "e2e: FAIL (exit $status); program log $out_dir/tailsum.log, screenshots in $out_dir" >&2
fi
exit "$status"
