#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the tracked C++ sources with the repository's .clang-format (clang-format 14, as in
# Debian 12); with --check it changes nothing and fails on the first file that would change.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

case "${1:-}" in
    "") mode=(-i) ;;
    --check) mode=(--dry-run -Werror) ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
tailsum_install_missing clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --version
clang-format "${mode[@]}" -- "${files[@]}"
if [ "${mode[0]}" = --dry-run ]; then
    echo "${#files[@]} files formatted as .clang-format asks"
fi
