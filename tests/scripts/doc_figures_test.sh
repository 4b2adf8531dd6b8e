#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/doc_figures.sh on stand-in build files: the sizes land between the markers and nothing
# else of the page changes; docs/benchmarks.md has the markers; a missing build or marker fails
# and says what to do, leaving the page as it was.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
script=$root/scripts/doc_figures.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

begin='<!-- The sizes below are written by scripts/doc_figures.sh. -->'
end='<!-- End of the sizes. -->'

for marker in "$begin" "$end"; do
    count=$(grep -cxF "$marker" "$root/docs/benchmarks.md" || true)
    [ "$count" = 1 ] || fail "docs/benchmarks.md has the line '$marker' $count times, not once"
done

# Stand-in builds: sizes, not contents, are what the page shows.
build=$work/build
mkdir -p "$build/windows" "$build/release" "$build/web" "$build/web-build"
truncate -s 12930048 "$build/windows/tailsum.exe"
truncate -s 4899802 "$build/windows/tailsum-1.0.0-setup.exe"
truncate -s 5593559 "$build/windows/tailsum-1.0.0-windows-x86_64.zip"
truncate -s 3000000 "$build/release/tailsum_1.0.0_amd64.deb"
truncate -s 200000 "$build/web-build/tailsum-1.0.0-web.zip"
truncate -s 1741 "$build/web/index.html"
truncate -s 800 "$build/web/index.html.gz"
truncate -s 600 "$build/web/index.html.br"
truncate -s 3482 "$build/web/icon-192.png"

{
    echo "# Page"
    echo "before"
    echo "$begin"
    echo "an old table"
    echo "$end"
    echo "after"
} >"$work/page.md"

run() {
    TAILSUM_FIGURES_BUILD=$build "$script" --no-build "$@"
}

# Rows of the table as they must read (backquotes and all); the rest of the page kept line for
# line.
if ! run "$work/page.md" >"$work/out.txt" 2>&1; then
    fail "the run on stand-in builds failed: $(cat "$work/out.txt")"
fi
# shellcheck disable=SC2016 # backquotes, no expansions
for row in \
    '| `windows/tailsum.exe` | 12,930,048 | 12.3 MiB |' \
    '| `windows/tailsum-1.0.0-setup.exe` | 4,899,802 | 4.7 MiB |' \
    '| `release/tailsum_1.0.0_amd64.deb` | 3,000,000 | 2.9 MiB |' \
    '| `index.html` | 1.7 KiB | 0.8 KiB | 0.6 KiB | 0.6 KiB |' \
    '| `icon-192.png` | 3.4 KiB | — | — | 3.4 KiB |' \
    '| the whole folder | 5.1 KiB | | | 4.0 KiB |'; do
    grep -qxF -- "$row" "$work/page.md" || fail "no row '$row' in: $(cat "$work/page.md")"
done
grep -q '^Commit .*, [0-9]* cores\.$' "$work/page.md" || fail "no commit and machine line"
grep -qF 'not remade' "$work/page.md" || fail "the page does not say the builds were not remade"
grep -qF 'an old table' "$work/page.md" && fail "the old table was kept"
[ "$(head -n 3 "$work/page.md")" = "$(printf '# Page\nbefore\n%s' "$begin")" ] ||
    fail "the lines above the table changed"
[ "$(tail -n 2 "$work/page.md")" = "$(printf '%s\nafter' "$end")" ] ||
    fail "the lines below the table changed"

# A second run writes the same page.
cp "$work/page.md" "$work/first.md"
run "$work/page.md" >/dev/null 2>&1 || fail "the second run failed"
cmp -s "$work/first.md" "$work/page.md" || fail "a second run changed the page"

# Failures that must leave the page alone and say what to do.
check_refused() {
    local what=$1 page=$2 said=$3
    cp "$page" "$work/before.md"
    if run "$page" >"$work/out.txt" 2>&1; then
        fail "$what: the run passed"
    fi
    grep -qF -- "$said" "$work/out.txt" || fail "$what: said '$(cat "$work/out.txt")', not '$said'"
    cmp -s "$work/before.md" "$page" || fail "$what: the page changed"
}

rm "$build/windows/tailsum-1.0.0-setup.exe"
check_refused "no installer" "$work/page.md" "run ./scripts/windows.sh build"
truncate -s 4899802 "$build/windows/tailsum-1.0.0-setup.exe"

printf '# Page\n%s\n' "$begin" >"$work/no-end.md"
check_refused "no end marker" "$work/no-end.md" "once each"
printf '# Page\n%s\n%s\n' "$end" "$begin" >"$work/swapped.md"
check_refused "markers swapped" "$work/swapped.md" "above"

if [ "$failures" != 0 ]; then
    echo "$failures checks failed"
    exit 1
fi
echo "ok: the sizes written between the markers, the rest of the page kept"
