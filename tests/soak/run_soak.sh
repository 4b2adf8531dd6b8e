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

source "$here/../../scripts/x_display.sh"
trap x_display_stop EXIT

x_display_start "$out_dir"
x_display_manage "$out_dir"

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
