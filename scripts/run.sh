#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program in release mode and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}"

# shellcheck disable=SC2046
cmake --preset release -DTAILSUM_BUILD_TESTS=OFF $(tailsum_cmake_flags) >/dev/null
cmake --build --preset release -j "$(nproc)" --target tailsum
exec ./build/release/app/tailsum "$@"
