#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where start-up goes, counted in instructions (repeatable, whatever else the machine is doing):
# runs the program and the one-label window under callgrind on a private Xvfb until each has
# mapped and painted, then prints both totals, their ratio and the program's top inclusive items.
# Usage: profile.sh <build dir> [program] [seconds under callgrind, default 12]
# BASELINE=plain compares with the program's window written in plain Qt instead.
set -euo pipefail
build=$(realpath "${1:?usage: profile.sh <build dir> [program] [seconds]}")
program=$(realpath "${2:-$build/app/tailsum}")
seconds=${3:-12}
label="$build/bench/startup/tailsum_bare_window"
for tool in valgrind callgrind_annotate Xvfb "$program" "$label"; do
    command -v "$tool" >/dev/null || { echo "profile.sh: missing $tool" >&2; exit 1; }
done

source "$(dirname "$(realpath "$0")")/../../scripts/x_display.sh"
work=$(mktemp -d)
trap 'x_display_stop; rm -rf "$work"' EXIT
x_display_start "$work"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"

# The event loop idles once the window is painted, so a fixed time under callgrind is enough.
count() {
    local out=$1
    shift
    timeout -s TERM "$seconds" valgrind --tool=callgrind --callgrind-out-file="$out" "$@" \
        >/dev/null 2>&1 || true
    [ -s "$out" ] || { echo "profile.sh: callgrind wrote nothing for $*" >&2; exit 1; }
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
baseline_arg=--label
baseline_name="one-label window"
if [ "${BASELINE:-}" = plain ]; then
    baseline_arg=--plain
    baseline_name="plain-Qt window"
fi
echo "$(fc-list | wc -l) font faces"
label_total=$(count "$work/label.out" "$label" "$baseline_arg")
program_total=$(count "$work/program.out" "$program")
awk -v p="$program_total" -v l="$label_total" -v name="$baseline_name" 'BEGIN {
    printf "instructions to the painted window: %s %.1f M, program %.1f M, %.2fx\n",
        name, l / 1e6, p / 1e6, p / l }'
echo "program's top inclusive items (the font database and the loader are shared with the baseline):"
callgrind_annotate --inclusive=yes "$work/program.out" 2>/dev/null \
    | grep -E 'TForm1::TForm1|TStringGrid::TStringGrid|TLabel::SetCaption|QFontDatabasePrivate::load\(|populateFontDatabase|fallbacksForFamily|QFactoryLoader::instance|QImageReader::read\(|QApplication::exec|QApplication::QApplication' \
    | sed -E 's/ \[.*$//; s/\?\?\?://' | head -n 12
