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

source "$(dirname "$(realpath "$0")")/../../scripts/x_display.sh"
work=$(mktemp -d)
trap 'x_display_stop; rm -rf "$work"' EXIT
x_display_start "$work"

echo "error boxes and computes, X platform (Xvfb $DISPLAY)"
QT_QPA_PLATFORM=xcb dbus-run-session -- "$bench" "$boxes" "$computes" \
    2>"$work/xcb.log" || { cat "$work/xcb.log" >&2; exit 1; }
echo
echo "error boxes and computes, offscreen platform"
QT_QPA_PLATFORM=offscreen "$bench" "$boxes" "$computes" 2>"$work/offscreen.log" \
    || { cat "$work/offscreen.log" >&2; exit 1; }
