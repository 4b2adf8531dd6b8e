#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up cost of the program against an empty Qt window, measured in the same run on a private
# Xvfb: time from fork to the first mapped top-level window, and peak resident memory.
# Usage: startup.sh <build dir> [program]   (program defaults to <build dir>/app/tailsum)
# PAIRS (default 21) and WARMUPS (default 2) set the number of runs; BASELINE=label compares
# against the window with one line of text instead of the empty one, BASELINE=plain against the
# program's window written in plain Qt. Figures only, never a verdict.
set -euo pipefail

# A private session bus, as a desktop has: without one, libdbus may autolaunch a bus per run.
if [ -z "${TAILSUM_STARTUP_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || {
        echo "startup.sh: missing dbus-run-session (package dbus-daemon)" >&2
        exit 1
    }
    TAILSUM_STARTUP_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

build=$(realpath "${1:?usage: startup.sh <build dir> [program]}")
program=$(realpath "${2:-$build/app/tailsum}")
bare="$build/bench/startup/tailsum_bare_window"
baseline_args=()
baseline_name="bare window"
case "${BASELINE:-}" in
label)
    baseline_args=(--label)
    baseline_name="label window"
    ;;
plain)
    baseline_args=(--plain)
    baseline_name="plain-Qt window"
    ;;
esac
map_wait="$build/bench/startup/tailsum_map_wait"
pairs=${PAIRS:-21}
warmups=${WARMUPS:-2}
# The first paint happens after the map; waiting this long lets its memory count.
settle_ms=300

for tool in "$program" "$bare" "$map_wait" /usr/bin/time Xvfb; do
    command -v "$tool" >/dev/null || {
        echo "startup.sh: missing $tool" >&2
        exit 1
    }
done

source "$(dirname "$(realpath "$0")")/../../scripts/x_display.sh"
work=$(mktemp -d)
trap 'x_display_stop; rm -rf "$work"' EXIT
x_display_start "$work"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One run: prints "<map ms> <peak RSS KiB>".
run() {
    local out
    out=$("$map_wait" --settle-ms "$settle_ms" -- "$@" 2>>"$work/programs.log") || {
        echo "startup.sh: run of $* failed" >&2
        cat "$work/programs.log" >&2
        exit 1
    }
    sed -E 's/^map_ms=([0-9.]+) max_rss_kib=([0-9]+)$/\1 \2/' <<<"$out"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for _ in $(seq "$warmups"); do
    run "$bare" "${baseline_args[@]}" >/dev/null
    run "$program" >/dev/null
done

# Alternate which goes first, so drift on the machine falls on both alike.
: >"$work/pairs"
for i in $(seq "$pairs"); do
    if ((i % 2)); then
        b=$(run "$bare" "${baseline_args[@]}")
        p=$(run "$program")
    else
        p=$(run "$program")
        b=$(run "$bare" "${baseline_args[@]}")
    fi
    echo "$b $p" >>"$work/pairs"
done

# Cross-check of the peak RSS against time(1), which the tool ends through the window's owner.
: >"$work/cross"
for role in bare program; do
    target=("$bare" "${baseline_args[@]}")
    [ "$role" = program ] && target=("$program")
    for i in 1 2 3; do
        rss=$(run /usr/bin/time -v -o "$work/time.$role.$i" "${target[@]}" | awk '{ print $2 }')
        by_time=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.$role.$i")
        echo "$role $rss $by_time" >>"$work/cross"
    done
done

median_of() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
fastest_of() { awk -v c="$1" '{ print $c }' "$work/pairs" | sort -g | head -n 1; }
ratio() { awk -v n="$1" -v d="$2" '{ print $n / $d }' "$work/pairs" | median; }
quotient() { awk -v n="$1" -v d="$2" 'BEGIN { print n / d }'; }

bare_ms=$(median_of 1)
bare_kib=$(median_of 2)
prog_ms=$(median_of 3)
prog_kib=$(median_of 4)
ms_ratio=$(ratio 3 1)
kib_ratio=$(ratio 4 2)
bare_fast_ms=$(fastest_of 1)
prog_fast_ms=$(fastest_of 3)
bare_least_kib=$(fastest_of 2)
prog_least_kib=$(fastest_of 4)
fast_ratio=$(quotient "$prog_fast_ms" "$bare_fast_ms")
least_kib_ratio=$(quotient "$prog_least_kib" "$bare_least_kib")

echo "Start-up on Xvfb, $pairs alternating pairs after $warmups warm-ups ($(nproc) cores, $(fc-list | wc -l) font faces)"
echo "program: $program"
printf '%-30s %12s %12s %8s\n' "" "$baseline_name" "program" "ratio"
printf '%-30s %12.1f %12.1f %7.2fx\n' "map time, fastest run, ms" "$bare_fast_ms" "$prog_fast_ms" \
    "$fast_ratio"
printf '%-30s %12.1f %12.1f %7.2fx\n' "map time, median, ms" "$bare_ms" "$prog_ms" "$ms_ratio"
printf '%-30s %12.0f %12.0f %7.2fx\n' "peak RSS, least, KiB" "$bare_least_kib" "$prog_least_kib" \
    "$least_kib_ratio"
printf '%-30s %12.0f %12.0f %7.2fx\n' "peak RSS, median, KiB" "$bare_kib" "$prog_kib" "$kib_ratio"
echo "(median rows: the median of the $pairs pairs' ratios, the figure docs/benchmarks.md quotes;"
echo " on a quiet machine the fastest runs' ratio is the purer one, on a shared one it swings"
echo " with the load)"
for role in bare program; do
    printf 'peak RSS cross-check, %s: wait4 %s KiB, time -v %s KiB (medians of 3)\n' "$role" \
        "$(awk -v r="$role" '$1 == r { print $2 }' "$work/cross" | median)" \
        "$(awk -v r="$role" '$1 == r { print $3 }' "$work/cross" | median)"
done
# The goals are set against the windows that already draw text; the empty one never starts fonts.
case "${BASELINE:-}" in
label) goal=1.10 ;;
plain) goal=1.03 ;;
*) exit 0 ;;
esac
for pair in "map time (median):$ms_ratio" "peak RSS (median):$kib_ratio"; do
    awk -v name="${pair%%:*}" -v r="${pair#*:}" -v goal="$goal" \
        -v base="$baseline_name" \
        'BEGIN { printf "goal %s within %.2fx of the %s: %s\n", name, goal, base, (r <= goal) ? "met" : "not met" }'
done
