#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/screenshot.png, docs/error-box.png, docs/long-result.png, docs/error-box-long.png,
# docs/screenshot-scale2.png and docs/screenshot-scrolling.png: the real window under Xvfb after a
# compute, after a bad count, after a line too wide for it and with a mebibyte count, typed into
# with X key events by the end-to-end driver, at the normal screen density, at twice it, and at
# twice it on a screen too small for it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}" "${TAILSUM_TEST_PACKAGES[@]}"
cmake --preset release -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target tailsum
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
tests/e2e/run_e2e.sh build/release/app/tailsum "$out"
QT_SCALE_FACTOR=2 tests/e2e/run_e2e.sh build/release/app/tailsum "$out/scale2"
QT_SCALE_FACTOR=2 TAILSUM_E2E_SCREEN=1280x1024 tests/e2e/run_e2e.sh build/release/app/tailsum \
    "$out/scrolling"
mkdir -p docs
cp "$out/window.png" docs/screenshot.png
cp "$out/error-box.png" docs/error-box.png
cp "$out/long-result.png" docs/long-result.png
cp "$out/error-box-long.png" docs/error-box-long.png
cp "$out/scale2/window.png" docs/screenshot-scale2.png
cp "$out/scrolling/small-screen.png" docs/screenshot-scrolling.png
echo "docs/screenshot.png, docs/error-box.png, docs/long-result.png, docs/error-box-long.png," \
    "docs/screenshot-scale2.png and docs/screenshot-scrolling.png updated"
