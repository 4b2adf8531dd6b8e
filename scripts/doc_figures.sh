#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the sizes of what the builds make into docs/benchmarks.md, between its two marker lines
# (below), with the commit and the machine they were taken on, so the figures never outlive the
# build they came from.
#
#   scripts/doc_figures.sh [DOC]              builds the Windows program, the Debian package and
#                                             the page (each an incremental build), then rewrites
#                                             DOC (default docs/benchmarks.md)
#   scripts/doc_figures.sh --no-build [DOC]   measures the builds already under build/, as they
#                                             are: the page says they were not remade
#
# TAILSUM_FIGURES_BUILD reads another build folder than build/ (the test's stand-in files).
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C
shopt -s nullglob

begin='<!-- The sizes below are written by scripts/doc_figures.sh. -->'
end='<!-- End of the sizes. -->'

build_first=1
if [ "${1:-}" = --no-build ]; then
    build_first=
    shift
fi
doc=${1:-docs/benchmarks.md}
build=${TAILSUM_FIGURES_BUILD:-build}

if [ "$(grep -cxF "$begin" "$doc")" != 1 ] || [ "$(grep -cxF "$end" "$doc")" != 1 ]; then
    echo "$doc needs the line '$begin' and, below it, '$end', once each" >&2
    exit 1
fi
if [ "$(grep -nxF "$begin" "$doc" | cut -d: -f1)" -gt "$(grep -nxF "$end" "$doc" | cut -d: -f1)" ]; then
    echo "$doc has '$end' above '$begin'" >&2
    exit 1
fi

if [ -n "$build_first" ]; then
    # The archives carry the last commit's time, so one packed before that commit is remade.
    rm -f build/windows/tailsum-*-setup.exe build/windows/tailsum-*-windows-x86_64.zip \
        build/release/tailsum_*.deb build/web-build/tailsum-*-web.zip
    ./scripts/windows.sh build
    ./scripts/package.sh
    ./scripts/web.sh build
fi

# The one file a pattern names under the build folder; none stops with the command that makes it.
one() {
    local pattern=$1 command=$2
    # shellcheck disable=SC2206 # the pattern is a glob
    local found=("$build"/$pattern)
    if [ "${#found[@]}" != 1 ]; then
        echo "found ${#found[@]} files $build/$pattern where one was wanted: run $command" >&2
        exit 1
    fi
    printf '%s\n' "${found[0]}"
}

# 12930048 -> 12,930,048
grouped() {
    local n=$1 out=
    while [ "${#n}" -gt 3 ]; do
        out=,${n: -3}$out
        n=${n:0:${#n}-3}
    done
    printf '%s%s' "$n" "$out"
}

size() { stat -c %s "$1"; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
kib() { awk -v b="$1" 'BEGIN { printf "%.1f KiB", b / 1024 }'; }

artefacts=()
while read -r pattern command; do
    file=$(one "$pattern" "$command")
    artefacts+=("$file")
done <<'EOF'
windows/tailsum.exe ./scripts/windows.sh build
windows/tailsum-*-setup.exe ./scripts/windows.sh build
windows/tailsum-*-windows-x86_64.zip ./scripts/windows.sh build
release/tailsum_*.deb ./scripts/package.sh
web-build/tailsum-*-web.zip ./scripts/web.sh build
EOF
one 'web/index.html' './scripts/web.sh build' >/dev/null

if commit=$(git rev-parse --short=7 HEAD 2>/dev/null); then
    # The rewritten page itself does not count as a change.
    git diff --quiet HEAD -- . ":(exclude)$doc" || commit="$commit with local changes"
else
    commit="(not a git checkout)"
fi
[ -n "$build_first" ] || commit="$commit (the builds found in build/, not remade)"
# shellcheck disable=SC1091
machine=$(. /etc/os-release && printf '%s' "$PRETTY_NAME")

table=$(mktemp)
trap 'rm -f "$table" "$table.doc"' EXIT
{
    echo "$begin"
    echo "Commit $commit, $machine, $(nproc --all) cores."
    echo "Written by \`scripts/doc_figures.sh\`; the builds are reproducible, so only the commit and"
    echo "the Debian release change these."
    echo
    echo "| file | bytes | about |"
    echo "|---|---|---|"
    for file in "${artefacts[@]}"; do
        echo "| \`${file#"$build"/}\` | $(grouped "$(size "$file")") | $(mib "$(size "$file")") |"
    done
    echo
    echo "The page's files in \`build/web/\`, with the compressed copies a server may send instead"
    echo "(\"sent\": what goes to a browser that takes brotli):"
    echo
    echo "| file | raw | gzip | brotli | sent |"
    echo "|---|---|---|---|---|"
    raw_all=0 sent_all=0
    for file in "$build"/web/*; do
        case $file in *.gz | *.br) continue ;; esac
        [ -f "$file" ] || continue
        raw=$(size "$file") gz=— br=— sent=$raw
        if [ -f "$file.gz" ]; then gz=$(kib "$(size "$file.gz")"); fi
        if [ -f "$file.br" ]; then
            sent=$(size "$file.br")
            br=$(kib "$sent")
        fi
        raw_all=$((raw_all + raw)) sent_all=$((sent_all + sent))
        echo "| \`${file##*/}\` | $(kib "$raw") | $gz | $br | $(kib "$sent") |"
    done
    echo "| the whole folder | $(kib "$raw_all") | | | $(kib "$sent_all") |"
    echo "$end"
} >"$table"

# The page with the lines between the markers, the markers included, replaced by the table.
awk -v begin="$begin" -v end="$end" -v table="$table" '
    $0 == begin { while ((getline line < table) > 0) print line; skip = 1; next }
    $0 == end { skip = 0; next }
    !skip { print }
' "$doc" >"$table.doc"
cat "$table.doc" >"$doc"
echo "$doc: the sizes at commit $commit"
