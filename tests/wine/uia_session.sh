#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside check_uia.sh's root: a fresh Wine prefix with a virtual desktop on Xvfb, in which the UI
# Automation client starts the program, reads its tree and types into a cell.
# Usage: uia_session.sh <tailsum.exe> <uia_client.exe> <output folder>
set -euo pipefail
program=$1 client=$2 out=$3
here=$(dirname "$(realpath "$0")")
# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
export LC_ALL=C.UTF-8

# The virtual desktop: Wine itself gives the keyboard focus to the window it brings forward.
wine_session_start "$out" desktop
echo "$(wine --version) in Debian $(cat /etc/debian_version)"
status=0
bound=$(tailsum_bound 300)
timeout "$bound" wine "$client" "$(winepath -w "$program")" >"$out/uia.txt" 2>"$out/uia.wine.log" ||
    status=$?
tr -d '\r' <"$out/uia.txt"
[ "$status" -ne 124 ] || echo "uia_client.exe did not finish within $bound s (Wine's log: $out/uia.wine.log)" >&2
exit "$status"
