#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory over many error boxes and computes: the window on a private Xvfb (as a user
# sees it, with the X platform's icons and caches), then on Qt's offscreen platform.
# Usage: box_memory.sh <build dir>   (configured with -DTAILSUM_BUILD_MEMORY_BENCH=ON)
# BOXES and COMPUTES (default 10000 each) set the counts. Figures only, never a verdict.
set -euo pipefail

build=$(realpath "${1:?usage: box_memory.sh <build dir>}")
bench="$build/bench/memory/tailsum_box_memory"
boxes=${BOXES:-10000}
computes=${COMPUTES:-10000}
for tool in "$bench" Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || {
        echo "box_memory.sh: missing $tool" >&2
        exit 1
    }
done

work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=
read -r -t 20 display <"$work/display" || true
if [ -z "$display" ]; then
    echo "box_memory.sh: Xvfb did not give its display within 20 s" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

echo "error boxes and computes, X platform (Xvfb :$display)"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb dbus-run-session -- "$bench" "$boxes" "$computes" \
    2>"$work/xcb.log" || { cat "$work/xcb.log" >&2; exit 1; }
echo
echo "error boxes and computes, offscreen platform"
QT_QPA_PLATFORM=offscreen "$bench" "$boxes" "$computes" 2>"$work/offscreen.log" \
    || { cat "$work/offscreen.log" >&2; exit 1; }
