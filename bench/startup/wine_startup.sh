#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of tailsum.exe under Wine against an empty Qt window built the same way (static Qt,
# MinGW), in the same run and the same warm Wine prefix on a private Xvfb: time from starting
# Wine to the first mapped top-level window. Figures only, never a verdict.
# Usage: wine_startup.sh <Windows build dir> <host build dir with tailsum_map_wait>
# PAIRS (default 11) and WARMUPS (default 2) set the number of runs.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
windows_build=$(realpath "${1:?usage: wine_startup.sh <Windows build> <host build>}")
host_build=$(realpath "${2:?usage: wine_startup.sh <Windows build> <host build>}")
program=$windows_build/tailsum.exe
bare=$windows_build/tailsum_bare_window.exe
map_wait=$host_build/bench/startup/tailsum_map_wait
pairs=${PAIRS:-11}
warmups=${WARMUPS:-2}
export LC_ALL=C

for tool in "$program" "$bare" "$map_wait"; do
    [ -x "$tool" ] || [ -f "$tool" ] || { echo "wine_startup.sh: missing $tool" >&2; exit 1; }
done

logs=$(mktemp -d)
# shellcheck source=tests/wine/wine_session.sh
source "$here/../../tests/wine/wine_session.sh"
wine_session_start "$logs" bare >/dev/null
trap 'wine_session_stop; rm -rf "$logs"' EXIT

run() { # prints the map time in ms
    local out
    out=$("$map_wait" --timeout-ms 60000 --settle-ms 200 -- wine "$1" 2>>"$logs/runs.log") || {
        echo "wine_startup.sh: run of $1 failed" >&2
        cat "$logs/runs.log" >&2
        exit 1
    }
    sed -E 's/^map_ms=([0-9.]+) .*/\1/' <<<"$out"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for _ in $(seq "$warmups"); do
    run "$bare" >/dev/null
    run "$program" >/dev/null
done
: >"$logs/pairs"
for i in $(seq "$pairs"); do
    if ((i % 2)); then
        b=$(run "$bare")
        p=$(run "$program")
    else
        p=$(run "$program")
        b=$(run "$bare")
    fi
    echo "$b $p" >>"$logs/pairs"
done

bare_ms=$(awk '{ print $1 }' "$logs/pairs" | median)
prog_ms=$(awk '{ print $2 }' "$logs/pairs" | median)
ratio=$(awk '{ print $2 / $1 }' "$logs/pairs" | median)
echo "Start-up under Wine $(wine --version 2>/dev/null) on Xvfb, $pairs alternating pairs after $warmups warm-ups ($(nproc) cores)"
printf '%-22s %12s %12s %18s\n' "" "bare window" "tailsum.exe" "ratio (median)"
printf '%-22s %12.1f %12.1f %17.2fx\n' "map time, ms" "$bare_ms" "$prog_ms" "$ratio"
