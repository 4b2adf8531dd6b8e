#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program in release mode and makes its Debian package,
# build/release/tailsum_<version>_<arch>.deb, the same way CI does. Arguments go to the CMake
# configure step, e.g. -DTAILSUM_PACKAGE_MAINTAINER="Your Name <you@example.org>".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}" "${TAILSUM_PACKAGE_PACKAGES[@]}"
# shellcheck disable=SC2046
cmake --preset release $(tailsum_cmake_flags) "$@" >/dev/null
cmake --build --preset release -j "$(nproc)"
# CMake's DEB generator gives the .deb's own members the modes the umask gives its temporary files.
(cd build/release && umask 022 && cpack -G DEB)
