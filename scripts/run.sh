#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program in release mode and opens its window.
# Usage: ./scripts/run.sh [--xvfb] [the program's options]
#   --xvfb  on a private virtual X display of its own (Xvfb, installed if missing), picked and
#           waited for as the tests' are: a number no other X server on this machine holds, and
#           the program started once Xvfb accepts clients
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

virtual=0
if [ "${1:-}" = --xvfb ]; then
    virtual=1
    shift
fi

# Without a display Qt aborts with a core dump after the build; say so at once instead.
if ((!virtual)) && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): run it in a desktop" \
        "session, or on a virtual one with: ./scripts/run.sh --xvfb" >&2
    exit 1
fi

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}"
((!virtual)) || tailsum_install_missing xvfb

# shellcheck disable=SC2046
cmake --preset release -DBUILD_TESTING=OFF $(tailsum_cmake_flags) >/dev/null
cmake --build --preset release -j "$(nproc)" --target tailsum
((virtual)) || exec ./build/release/app/tailsum "$@"

# The display is started after the build, so nothing else comes and goes on it meanwhile; the
# program's own window then holds it until it is closed.
source scripts/x_display.sh
trap x_display_stop EXIT
mkdir -p build/release/run-xvfb
x_display_start build/release/run-xvfb
unset WAYLAND_DISPLAY
echo "run.sh: on the virtual display $DISPLAY (Xvfb's log: build/release/run-xvfb/xvfb.log)" >&2
QT_QPA_PLATFORM=xcb ./build/release/app/tailsum "$@"
