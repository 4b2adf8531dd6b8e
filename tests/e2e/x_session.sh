# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: x_session_start <log folder> <width>x<height> starts a private Xvfb on a free display
# and openbox on it, exports DISPLAY, and stops both when the caller's shell exits. Each wait is
# bounded and says what it waited for.

x_session_pids=()
x_session_stop() {
    local pid
    for pid in "${x_session_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}

x_session_start() {
    local logs=$1 size=$2 fifo display=
    fifo=$(mktemp -u) && mkfifo "$fifo"
    trap x_session_stop EXIT
    # Xvfb picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >"$logs/xvfb.log" 2>&1 &
    x_session_pids+=($!)
    read -r -t 20 display <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
        echo "x-session: FAIL: Xvfb accepted no clients within 20 s; its log: $logs/xvfb.log" >&2
        cat "$logs/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$display"

    # A real window manager, so windows get the frame a desktop gives them.
    openbox --sm-disable >"$logs/openbox.log" 2>&1 &
    x_session_pids+=($!)
    local deadline=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "x-session: FAIL: openbox did not manage $DISPLAY within 20 s; its log:" \
                "$logs/openbox.log" >&2
            return 1
        fi
        sleep 0.1
    done
}
