#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The release's version check: the project's own tree agrees, and small trees whose NEWS or
# debian/changelog was left behind a new project() version, or is not yet a release, fail with
# the file named.
# Usage: version_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C
source_dir=$(cd "$1" && pwd)
source "$source_dir/scripts/version.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# tree PROJECT NEWS-VERSIONS CHANGELOG-LINE: a tree whose project() says PROJECT, whose NEWS
# has an entry for each of NEWS-VERSIONS (newest first) and whose debian/changelog starts with
# CHANGELOG-LINE.
tree() {
    local dir=$work/tree version
    rm -rf "$dir"
    mkdir -p "$dir/debian"
    printf 'project(tailsum\n    VERSION %s\n    LANGUAGES CXX)\n' "$1" >"$dir/CMakeLists.txt"
    {
        printf 'tailsum release notes\n\n'
        for version in $2; do
            printf 'tailsum %s (2026-12-22)\n\n  * A change.\n\n' "$version"
        done
    } >"$dir/NEWS"
    printf '%s\n\n  * A change.\n\n -- A <a@example.org>  Tue, 22 Dec 2026 12:00:00 +0000\n' \
        "$3" >"$dir/debian/changelog"
    echo "$dir"
}

# name | project() | NEWS entries | debian/changelog's first line | printed, or FAIL:text
cases=(
    "all three agree|1.2.0|1.2.0 1.1.0|tailsum (1.2.0-1) unstable; urgency=medium|1.2.0"
    "an epoch and a later revision|1.2.0|1.2.0|tailsum (2:1.2.0-3) unstable; urgency=medium|1.2.0"
    "NEWS left at the last release|1.2.0|1.1.0|tailsum (1.2.0-1) unstable; urgency=medium|FAIL:NEWS's newest entry is '1.1.0'"
    "NEWS's new entry below the old|1.2.0|1.1.0 1.2.0|tailsum (1.2.0-1) unstable; urgency=medium|FAIL:NEWS's newest entry is '1.1.0'"
    "debian/changelog left at the last release|1.2.0|1.2.0|tailsum (1.1.0-1) unstable; urgency=medium|FAIL:debian/changelog's newest entry 1.1.0-1"
    "a version that only starts like project()'s|1.2.0|1.2.0|tailsum (1.2.0.1-1) unstable; urgency=medium|FAIL:debian/changelog's newest entry 1.2.0.1-1"
    "no Debian revision|1.2.0|1.2.0|tailsum (1.2.0) unstable; urgency=medium|FAIL:has no Debian revision"
    "an entry dch has not released|1.2.0|1.2.0|tailsum (1.2.0-1) UNRELEASED; urgency=medium|FAIL:still UNRELEASED"
    "another package's changelog|1.2.0|1.2.0|other (1.2.0-1) unstable; urgency=medium|FAIL:does not start with"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name project news changelog expected <<<"$entry"
    dir=$(tree "$project" "$news" "$changelog")
    status=0
    out=$(tailsum_version_check "$dir" 2>"$work/err") || status=$?
    err=$(cat "$work/err")
    if [ "${expected#FAIL:}" != "$expected" ]; then
        if [ "$status" -eq 0 ] || [[ $err != *"${expected#FAIL:}"* ]]; then
            echo "FAIL $name: expected a failure saying \"${expected#FAIL:}\"; exit $status, printed '$out', said '$err'"
            failed=$((failed + 1))
        fi
    elif [ "$status" -ne 0 ] || [ "$out" != "$expected" ] || [ -n "$err" ]; then
        echo "FAIL $name: expected $expected; exit $status, printed '$out', said '$err'"
        failed=$((failed + 1))
    fi
done

# The project's own tree, which a release is built from.
if ! version=$(tailsum_version_check "$source_dir"); then
    echo "FAIL the project's tree: its NEWS or debian/changelog disagrees with project() (above)"
    failed=$((failed + 1))
fi
[ "$failed" -eq 0 ] || exit 1
echo "ok   ${#cases[@]} trees and the project's own ($version)"
