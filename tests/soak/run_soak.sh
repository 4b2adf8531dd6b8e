#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak test: the real program (built with the sanitizers, for choice) on its own Xvfb under a
# window manager, driven for a fixed number of seeded random actions; see soak.py.
# Usage: run_soak.sh <build dir> [output folder]   (output defaults to <build dir>/soak)
# SOAK_ACTIONS (default 1000) sets the length of the run, SOAK_SEED replays an earlier one,
# SOAK_BATCH (default 100) the actions between two health checks.
set -euo pipefail

build=$(realpath "${1:?usage: run_soak.sh <build dir> [output folder]}")
out_dir=$(mkdir -p "${2:-$build/soak}" && realpath "${2:-$build/soak}")
here=$(dirname "$(realpath "$0")")
program="$build/app/tailsum"
expect="$build/tests/soak/tailsum_soak_expect"
for tool in "$program" "$expect" Xvfb openbox xdotool xclip xprop dbus-run-session import \
    /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || {
        echo "run_soak.sh: missing $tool" >&2
        exit 1
    }
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$out_dir/xvfb.log" 2>&1 &
pids+=($!)
display=
read -r -t 20 display <"$work/display" || true
if [ -z "$display" ]; then
    echo "run_soak.sh: Xvfb did not give its display within 20 s; its log:" >&2
    cat "$out_dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"

openbox --sm-disable >"$out_dir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window || {
    echo "run_soak.sh: openbox did not take the display within 10 s; its log:" >&2
    cat "$out_dir/openbox.log" >&2
    exit 1
}

export LC_ALL=C.UTF-8
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
# Sanitizer reports go to the program's log, where soak.py looks after each batch.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$3/at-spi.log" 2>&1 &
    bus=$!
    status=0
    /usr/bin/python3 "$1/soak.py" "$2" "$4" "$3" || status=$?
    kill "$bus" 2>/dev/null || true
    exit "$status"
' soak "$here" "$program" "$out_dir" "$expect"
