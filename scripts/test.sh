#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything in release mode and runs the whole test suite.
# `./scripts/test.sh quick` runs only the tests labelled quick, which need no display, compositor
# or screen reader, and installs only what the build and GoogleTest need.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

case "${1:-}" in
    "") packages=("${TAILSUM_TEST_PACKAGES[@]}") labels=() ;;
    quick) packages=("${TAILSUM_QUICK_TEST_PACKAGES[@]}") labels=(-L quick) ;;
    *) echo "usage: $0 [quick]" >&2; exit 2 ;;
esac
tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}" "${packages[@]}"

# shellcheck disable=SC2046
cmake --preset release -DBUILD_TESTING=ON $(tailsum_cmake_flags)
cmake --build --preset release -j "$(nproc)"
ctest --preset release -j "$(nproc)" "${labels[@]}"
