#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program as a native Wayland client under a real compositor, with the
# compositor's own input method, and drives it with key events from outside the program.
# Usage: run_wayland_e2e.sh weston|sway|mutter|mutter-nested <tailsum executable> <output folder>
#   weston: its x11 backend on a private Xvfb; xdotool's X key events reach the focused surface
#   sway:   headless (wlroots, pixman); wtype types, grim takes the screenshot
#   mutter: headless with a virtual monitor; keys through its remote desktop D-Bus interface
#   mutter-nested: GNOME's mutter in a window on a private Xvfb, Wayland only; xdotool types and
#           ImageMagick takes the screenshots, from which the error box's place is measured
# TAILSUM_TIMEOUT_SCALE stretches every bound (scripts/bounds.sh).
set -euo pipefail
compositor=$1
program=$(realpath "$2")
out_dir=$(mkdir -p "$3" && realpath "$3")
here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/x_display.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/tailsum-wayland.XXXXXX")
cleanup() {
    x_display_stop
    rm -rf "$work"
}
trap cleanup EXIT
rm -f "$out_dir"/*.png "$out_dir"/*.log

# sway refuses to run as root: as root the session runs as nobody, from copies it can read.
run_as=()
if [ "$compositor" = sway ] && [ "$(id -u)" -eq 0 ]; then
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env --)
fi
cp "$program" "$here/wayland_session.sh" "$here/drive_wayland.py" \
    "$here/atspi_tree.py" "$here/waits.py" "$here/../../scripts/bounds.sh" "$work/"
mkdir -m 700 "$work/runtime" "$work/home" "$work/out"
[ ${#run_as[@]} -eq 0 ] || chown -R nobody:nogroup "$work"
chmod 755 "$work"

case $compositor in weston | mutter-nested) x_display_start "$out_dir" ;; esac

status=0 bound=$(tailsum_bound 330)
# The session's user may not be able to enter the caller's folder.
cd "$work"
# As root the session bus cannot raise its file limit and says so; that line is noise here.
"${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    ${DISPLAY:+DISPLAY="$DISPLAY"} \
    ${TAILSUM_TIMEOUT_SCALE:+TAILSUM_TIMEOUT_SCALE="$TAILSUM_TIMEOUT_SCALE"} \
    timeout --kill-after=5 "$bound" dbus-run-session -- bash "$work/wayland_session.sh" \
    "$compositor" "$work/tailsum" "$work/out" \
    2> >(grep -v 'Failed to set fd limit' >&2) || status=$?
[ "$status" -ne 124 ] ||
    echo "wayland-e2e: FAIL: the $compositor session did not end within $bound s" >&2
cp -r "$work/out/." "$out_dir/"
if [ "$status" -ne 0 ]; then
    echo "wayland-e2e: FAIL under $compositor (exit $status); logs and screenshots in $out_dir" >&2
fi
exit "$status"
