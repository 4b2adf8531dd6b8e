#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside the test's own D-Bus session: the accessibility bus, the compositor, the program on it,
# then the driver.
# Usage: wayland_session.sh weston|sway|mutter|mutter-nested <tailsum> <output folder>
set -euo pipefail
compositor=$1 program=$2 out=$3
here=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/bounds.sh
source "$here/bounds.sh"
socket='tailsum-e2e'
pids=()
stop_all() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop_all EXIT

# Kept off weston's X display: as that display's first client to leave, it would make Xvfb
# reset just as weston connects. On Wayland the bus is found through D-Bus alone.
env -u DISPLAY /usr/libexec/at-spi-bus-launcher --launch-immediately >"$out/at-spi.log" 2>&1 &
pids+=($!)

log="$out/$compositor.log"
case $compositor in
weston)
    # The compositor's defaults, its input method included; only the output is told its size.
    weston --backend=x11-backend.so --socket="$socket" --width=1280 --height=800 \
        --idle-time=0 >"$log" 2>&1 &
    ;;
sway)
    printf '%s\n' 'output HEADLESS-1 mode 1280x800' >"$out/sway.conf"
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        WAYLAND_DISPLAY='' sway --config "$out/sway.conf" >"$log" 2>&1 &
    ;;
mutter)
    mutter --headless --wayland --no-x11 --virtual-monitor 1280x800 \
        --wayland-display="$socket" >"$log" 2>&1 &
    ;;
mutter-nested)
    # A window on the test's Xvfb shows mutter's one output; Wayland clients only, no XWayland.
    # Its placement log says where it put each window and why.
    MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x800 MUTTER_DEBUG=placement \
        mutter --nested --wayland --no-x11 --wayland-display="$socket" >"$log" 2>&1 &
    ;;
*)
    echo "wayland-e2e: unknown compositor $compositor" >&2
    exit 2
    ;;
esac
pids+=($!)

# sway names its socket itself: wayland-1, or the next free number.
bound=$(tailsum_bound 30)
deadline=$((SECONDS + bound))
until [ -n "${WAYLAND_DISPLAY:-}" ]; do
    if [ "$compositor" = sway ]; then
        for candidate in "$XDG_RUNTIME_DIR"/wayland-[0-9]; do
            [ -S "$candidate" ] && WAYLAND_DISPLAY=$(basename "$candidate")
        done
    elif [ -S "$XDG_RUNTIME_DIR/$socket" ]; then
        WAYLAND_DISPLAY=$socket
    fi
    if [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$SECONDS" -ge "$deadline" ]; then
        echo "wayland-e2e: FAIL: $compositor made no Wayland socket in $XDG_RUNTIME_DIR within" \
            "$bound s; its log, $log:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done
export WAYLAND_DISPLAY

if [ "$compositor" = sway ]; then
    # Each wtype is a keyboard that goes when it ends, and with the seat's last keyboard the
    # window would lose the keyboard focus. This one sleeps, holding the seat's keyboard.
    wtype -s 600000 -k Shift_L &
    pids+=($!)
fi

if [ "$compositor" = mutter-nested ]; then
    # The empty desktop, once mutter has drawn it: what the program's windows are measured on.
    previous='' deadline=$((SECONDS + bound))
    while :; do
        import -window root "$out/desktop.png" 2>/dev/null || true
        current=$(convert "$out/desktop.png" -depth 8 rgb:- 2>/dev/null | md5sum)
        [ "$current" != "$previous" ] || break
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "wayland-e2e: FAIL: mutter's desktop did not settle within $bound s" >&2
            exit 1
        fi
        previous=$current
        sleep 0.3
    done
fi

# A native Wayland client with whatever input method the compositor offers.
QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$out/tailsum.log" 2>&1 &
tailsum=$!
pids+=("$tailsum")

status=0 bound=$(tailsum_bound 240)
TAILSUM_PID=$tailsum TAILSUM_COMPOSITOR=$compositor \
    timeout --kill-after=5 "$bound" /usr/bin/python3 "$here/drive_wayland.py" "$out" || status=$?
[ "$status" -ne 124 ] || echo "wayland-e2e: FAIL: the driver did not finish within $bound s" >&2
if ! kill -0 "$tailsum" 2>/dev/null; then
    wait "$tailsum" || echo "wayland-e2e: the program exited with status $?; its log:" \
        "$out/tailsum.log" >&2
    status=1
fi
exit "$status"
