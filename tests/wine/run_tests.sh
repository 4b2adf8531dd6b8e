#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's core tests and its Qt Test suite under Wine, in a fresh prefix.
# Usage: run_tests.sh <Windows build folder> <folder for logs>
set -euo pipefail
build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
export LC_ALL=C

# A static Qt has no offscreen platform: the window tests run on the windows platform, inside
# Wine's virtual desktop.
wine_session_start "$out" desktop

echo "== core tests under Wine"
ctest --test-dir "$build" -E '^window\.' --output-on-failure --timeout "$(tailsum_bound 120)" \
    -j "$(nproc)"

# Without a console Qt Test writes to the debugger; a file keeps each program's report.
for program in tst_form1 tst_string_grid tst_error_box tst_accessibility; do
    echo "== window tests under Wine: $program"
    report=$out/$program.txt
    rm -f "$report"
    status=0
    timeout "$(tailsum_bound 300)" wine "$build/$program.exe" -o "$(winepath -w "$report"),txt" \
        >"$out/$program.wine.log" 2>&1 || status=$?
    if [ ! -s "$report" ]; then
        echo "$program.exe left no report (exit $status; Wine's log: $out/$program.wine.log)" >&2
        exit 1
    fi
    # Wine lacks two calls Qt makes for every window; their messages are left out here, not in
    # the file.
    tr -d '\r' <"$report" |
        grep -v -e 'EnableNonClientDpiScaling() failed' -e 'fromWinHICON(), failed to GetIconInfo()' || true
    [ "$status" -eq 0 ] || { echo "$program.exe failed (exit $status; report: $report)" >&2; exit 1; }
done
