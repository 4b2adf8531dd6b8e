#!/usr/bin/env bash
# Remakes docs/screenshot.png and docs/error-box.png: the real window under Xvfb after a
# compute and after a bad count, typed into with X key events by the end-to-end driver.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}" "${TAILSUM_TEST_PACKAGES[@]}"
cmake --preset release -DTAILSUM_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target tailsum
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
tests/e2e/run_e2e.sh build/release/app/tailsum "$out"
mkdir -p docs
cp "$out/window.png" docs/screenshot.png
cp "$out/error-box.png" docs/error-box.png
echo "docs/screenshot.png and docs/error-box.png updated"
