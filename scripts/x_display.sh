# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests, benchmarks and package checks that need a private X display. Each wait
# is bounded and, when it runs out, says what it waited for and where the log is.
#
#   x_display_start LOG_DIR [WIDTHxHEIGHT]   Xvfb on a display it picks itself (1280x800 unless
#                                            told); exports DISPLAY
#   x_display_manage LOG_DIR                 openbox on it, so windows get a desktop's frame
#   x_display_stop                           stops both; callers run it from their exit trap
# The waits' bounds stretch by TAILSUM_TIMEOUT_SCALE (scripts/bounds.sh).

# shellcheck source=scripts/bounds.sh
source "$(dirname "${BASH_SOURCE[0]}")/bounds.sh"

x_display_pids=()

x_display_stop() {
    local pid
    for pid in "${x_display_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    x_display_pids=()
}

x_display_start() {
    local logs=$1 size=${2:-1280x800} fifo display='' attempt pid bound
    bound=$(tailsum_bound 30)
    # Left to pick, Xvfb takes the lowest free number: often one whose server is still shutting
    # down, whose last step then deletes the new server's socket. A random number above those
    # other X servers take from 0 upwards avoids that; one in use makes Xvfb stop at once.
    for attempt in 1 2 3 4 5; do
        fifo=$(mktemp -u "${TMPDIR:-/tmp}/tailsum-display.XXXXXX")
        mkfifo "$fifo"
        # Xvfb writes the number once it accepts clients.
        Xvfb ":$((100 + RANDOM % 900))" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp \
            3>"$fifo" >"$logs/xvfb.log" 2>&1 &
        pid=$!
        read -r -t "$bound" display <"$fifo" || true
        rm -f "$fifo"
        if [ -n "$display" ]; then
            x_display_pids+=("$pid")
            export DISPLAY=":$display"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
        grep -q 'server already running' "$logs/xvfb.log" || break
    done
    echo "x-display: FAIL: Xvfb accepted no clients within $bound s, or found its display in use" \
        "$attempt times; its log, $logs/xvfb.log:" >&2
    cat "$logs/xvfb.log" >&2
    return 1
}

x_display_manage() {
    local logs=$1 bound deadline
    bound=$(tailsum_bound 30)
    deadline=$((SECONDS + bound))
    # Openbox's own configuration, less its Shift+Alt+arrow keys (a window sent to another
    # desktop), which a screen reader takes for moving between a table's cells.
    sed '/<keybind key="S-A-/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$logs/openbox-rc.xml"
    openbox --sm-disable --config-file "$logs/openbox-rc.xml" >"$logs/openbox.log" 2>&1 &
    x_display_pids+=($!)
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "x-display: FAIL: openbox did not manage $DISPLAY within $bound s; its log:" \
                "$logs/openbox.log" >&2
            return 1
        fi
        sleep 0.1
    done
}
