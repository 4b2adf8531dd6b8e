#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real tailsum.exe under Wine as a person would, with X key and mouse events: types
# the numbers and the count, computes, compares the result line with a reference picture, brings
# up the error box for a bad count and closes it. Screenshots go to the output folder.
# Usage: drive_program.sh <tailsum.exe> <output folder>
#        TAILSUM_UPDATE_REFERENCE=1 drive_program.sh ...   writes the reference picture anew
set -euo pipefail
program=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
# xdotool reads window names through the locale: it must be a UTF-8 one.
export LC_ALL=C.UTF-8

CAPTION="На место минимального массива записать сумму последних N элементов."
TITLE=tailsum
# The result line's area in the window's client coordinates: wide enough for any result.
RESULT_AREA=640x36+240+188
reference=$here/expected/result-line.png
failures=0

fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}

window_named() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

click() { # client x, y
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}

# A screenshot of a window once it shows what was waited for and has stopped changing: two
# shots in a row alike, and the command after WHAT, given the shot's name, true of it; bounded
# by 30 s (stretched by TAILSUM_TIMEOUT_SCALE).
settled_shot() { # window, name, what, [command...]
    local shown=$1 name=$2 what=$3 bound deadline previous='' current
    shift 3
    bound=$(tailsum_bound 30)
    deadline=$((SECONDS + bound))
    while :; do
        import -window "$shown" "$out/$name.png"
        current=$(convert "$out/$name.png" -depth 8 rgb:- | md5sum)
        if [ "$current" = "$previous" ] && { [ $# -eq 0 ] || "$@" "$name"; }; then
            return 0
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "waited $bound s for $what; the last screenshot: $out/$name.png"
            return 1
        fi
        previous=$current
        sleep 0.2
    done
}

result_area() { # screenshot name, crop name
    convert "$out/$1.png" -crop "$RESULT_AREA" +repage "$out/$2.png"
}

# Pixels that differ beyond a small colour tolerance; compare prints the count on stderr.
differing_pixels() {
    # shellcheck disable=SC2069
    compare -metric AE -fuzz 10% "$1" "$2" "$3" 2>&1 >/dev/null || true
}

# What a shot shows: the window drawn (more than a few colours), the result line there or blank.
drawn() { [ "$(convert "$out/$1.png" -format %k info:)" -gt 16 ]; }
line_changed() { # shot name: how many pixels of its result line differ from the blank one
    result_area "$1" "$1-line"
    differing_pixels "$out/$1-line.png" "$out/result-blank.png" /dev/null
}
line_shown() { [ "$(line_changed "$1")" -gt 200 ] 2>/dev/null; }
line_blank() { [ "$(line_changed "$1")" -le 40 ] 2>/dev/null; }

wine_session_start "$out"
wine "$program" >"$out/tailsum.log" 2>&1 &
app=$!

wait_for "the window \"$CAPTION\" (Wine's log: $out/tailsum.log)" 60 \
    sh -c "xdotool search --onlyvisible --name '^$CAPTION\$' | grep -q ." || {
    import -window root "$out/no-window.png" || true
    echo "screen as it was: $out/no-window.png" >&2
    exit 1
}
window=$(window_named "$CAPTION")
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
settled_shot "$window" start "the window drawn" drawn || exit 1
result_area start result-blank

# The grid's editor starts in the first cell; Enter moves it one column right.
for number in 5 8 2 7 3 9 4 6 1 10 11; do
    xdotool type --delay 30 "$number"
    xdotool key Return
done
click 268 330 # the count
xdotool type --delay 30 2
click 408 392 # compute
settled_shot "$window" computed "the result line after Вычислить" line_shown || true
import -window root "$out/computed-screen.png"
result_area computed result-line
if [ "${TAILSUM_UPDATE_REFERENCE:-}" = 1 ]; then
    mkdir -p "$(dirname "$reference")"
    cp "$out/result-line.png" "$reference"
    echo "reference written: $reference"
fi
differ=$(differing_pixels "$out/result-line.png" "$reference" "$out/result-line-diff.png")
if [ "$differ" -le 40 ] 2>/dev/null; then
    echo "ok   result line matches the reference ($differ pixels differ)"
else
    fail "result line: $differ pixels differ from $reference (see $out/result-line.png, $out/result-line-diff.png)"
fi
differ=$(differing_pixels "$out/result-line.png" "$out/result-blank.png" /dev/null)
[ "$differ" -gt 200 ] 2>/dev/null || fail "result line did not appear ($differ pixels changed)"

# A count that is no number, and looks like markup: the error box.
click 268 330
xdotool key ctrl+a
xdotool type --delay 30 '<b>7</b>'
click 408 392
if wait_for "the error box \"$TITLE\"" 30 sh -c "xdotool search --onlyvisible --name '^$TITLE\$' | grep -q ."; then
    box=$(window_named "$TITLE")
    settled_shot "$box" error-box "the error box drawn" drawn || true
    import -window root "$out/error-box-screen.png"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    xdotool key Return
    wait_for "the error box to close after Enter" 30 \
        sh -c "! xdotool search --onlyvisible --name '^$TITLE\$' | grep -q ." ||
        fail "error box still open after Enter (see $out/error-box-screen.png)"
    echo "ok   error box shown and closed"
else
    import -window root "$out/no-error-box.png" || true
    fail "no error box for a bad count (screen: $out/no-error-box.png)"
fi
settled_shot "$window" after-error "the window drawn again after the box" || true
result_area after-error result-after-error
differ=$(differing_pixels "$out/result-after-error.png" "$out/result-line.png" /dev/null)
[ "$differ" -le 40 ] 2>/dev/null || fail "result line changed by the error ($differ pixels)"

click 728 448 # clear the line
settled_shot "$window" cleared "the result line cleared by Еще раз" line_blank || true
result_area cleared result-cleared
differ=$(differing_pixels "$out/result-cleared.png" "$out/result-blank.png" /dev/null)
[ "$differ" -le 40 ] 2>/dev/null || fail "result line not cleared ($differ pixels differ from the start)"

# As a person closes it: Alt+F4 on the active window.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key alt+F4
wait_for "tailsum.exe to exit after its window was closed" 30 sh -c "! kill -0 $app" ||
    fail "tailsum.exe still running after its window was closed"

echo "screenshots in $out"
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "driven under Wine: all checks passed"
