#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/screenshot.png, docs/error-box.png, docs/long-result.png, docs/error-box-long.png
# and docs/screenshot-scale2.png: the real window under Xvfb after a compute, after a bad count,
# after a line too wide for it and with a mebibyte count, typed into with X key events by the
# end-to-end driver, at the normal screen density and at twice it.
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
mkdir -p docs
cp "$out/window.png" docs/screenshot.png
cp "$out/error-box.png" docs/error-box.png
cp "$out/long-result.png" docs/long-result.png
cp "$out/error-box-long.png" docs/error-box-long.png
cp "$out/scale2/window.png" docs/screenshot-scale2.png
echo "docs/screenshot.png, docs/error-box.png, docs/long-result.png, docs/error-box-long.png and docs/screenshot-scale2.png updated"
