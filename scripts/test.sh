#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything in release mode and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}" "${TAILSUM_TEST_PACKAGES[@]}"

# shellcheck disable=SC2046
cmake --preset release -DBUILD_TESTING=ON $(tailsum_cmake_flags)
cmake --build --preset release -j "$(nproc)"
ctest --preset release -j "$(nproc)"
