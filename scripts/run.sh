#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program in release mode and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

# Without a display Qt aborts with a core dump after the build; say so at once instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): run it in a desktop" \
        "session, or under a virtual one with: xvfb-run -a ./scripts/run.sh" >&2
    exit 1
fi

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}"

# shellcheck disable=SC2046
cmake --preset release -DBUILD_TESTING=OFF $(tailsum_cmake_flags) >/dev/null
cmake --build --preset release -j "$(nproc)" --target tailsum
exec ./build/release/app/tailsum "$@"
