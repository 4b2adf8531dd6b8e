#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, the Windows program with its zip and installer, and the web page's
# program and zip, twice each and compares the two byte for byte. The builds differ as two builders' would: two clones of the
# committed tree at paths of different lengths, umask 022 and 077, time zone and locale, and a
# clock a day later for the second (faketime), which also starts at least a minute after the
# first did. Both have the tests off, as a distribution's nocheck build has, and their caches are
# checked for test frameworks looked for. The page is built as web.sh builds it, with its core
# tests and in the C locale, and without faketime, whose clock emscripten's tools do not take:
# its second build differs by path, umask and time zone, and by the minute between. diffoscope
# shows what differs.
# Usage: check-reproducible.sh [deb|windows|web|all]
#        (windows builds its cached static Qt first)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
export LC_ALL=C
unset SOURCE_DATE_EPOCH # the package's own time is what is checked
what=${1:-all}
case "$what" in
deb | windows | web | all) ;;
*)
    echo "usage: $0 [deb|windows|web|all]" >&2
    exit 2
    ;;
esac

fail() {
    echo "check-reproducible: FAIL: $*" >&2
    exit 1
}
say() { echo "check-reproducible: $*"; }

tailsum_install_missing "${TAILSUM_BUILD_PACKAGES[@]}" "${TAILSUM_PACKAGE_PACKAGES[@]}" \
    "${TAILSUM_REPRODUCIBLE_PACKAGES[@]}"
# Whether this run builds the part named.
builds() { [ "$what" = all ] || [ "$what" = "$1" ]; }
qt=
if builds windows; then
    qt=$(./scripts/windows.sh qt)
fi
if builds web; then
    tailsum_install_missing "${TAILSUM_WEB_PACKAGES[@]}"
fi

work=$(mktemp -d /var/tmp/tailsum-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT
first=$work/a/tailsum
second=$work/second-builder/src/tailsum-1.0
git clone --quiet --no-hardlinks "$PWD" "$first"
git clone --quiet --no-hardlinks "$PWD" "$second"
say "comparing builds of $(git -C "$first" rev-parse --short HEAD) in $first and $second"

# build <tree> <umask> <TZ> <locale> <faketime offset or ""> <log>
build() {
    local tree=$1 mask=$2 tz=$3 locale=$4 offset=$5 log=$6 clock=()
    # Only the clock moves: files keep the times the disk gives them, as on a builder whose clock
    # is ahead (faketime would otherwise shift what stat() reports too).
    [ -z "$offset" ] || clock=(env NO_FAKE_STAT=1 faketime -f "$offset")
    (
        cd "$tree"
        umask "$mask"
        export TZ="$tz" LC_ALL="$locale"
        if builds deb; then
            "${clock[@]}" ./scripts/package.sh -DBUILD_TESTING=OFF
        fi
        if builds web; then
            ./scripts/web.sh build
        fi
        if builds windows; then
            # shellcheck disable=SC2046
            TAILSUM_WINDOWS_QT=$qt "${clock[@]}" cmake --preset windows -DBUILD_TESTING=OFF \
                $(tailsum_cmake_flags)
            "${clock[@]}" cmake --build --preset windows -j "$(nproc)" \
                --target tailsum_zip tailsum_setup
        fi
    ) >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        fail "the build in $tree failed (log above)"
    }
}

start=$SECONDS
build "$first" 022 UTC0 C "" "$work/first.log"
first_took=$((SECONDS - start))
say "first build: umask 022, TZ=UTC0, LC_ALL=C, the real clock: $first_took s"
if [ "$first_took" -lt 60 ]; then
    say "waiting $((60 - first_took)) s, so the second build starts a minute after the first"
    sleep $((60 - first_took))
fi
second_start=$SECONDS
build "$second" 077 JST-9 C.UTF-8 "+1d" "$work/second.log"
say "second build: umask 077, TZ=JST-9, LC_ALL=C.UTF-8, the clock a day ahead, $((second_start - start)) s after the first began: $((SECONDS - second_start)) s"

# A build without tests looks for no test framework.
for tree in "$first" "$second"; do
    for dir in "$tree"/build/release "$tree"/build/windows; do
        [ -f "$dir/CMakeCache.txt" ] || continue
        if grep -qE '^(GTest_DIR|Qt6Test_DIR|GTEST_[A-Z_]*):' "$dir/CMakeCache.txt"; then
            fail "$dir has the tests off, yet looked for a test framework"
        fi
    done
done
say "ok   the builds with the tests off looked for no test framework"

version=$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "([^"]+)"\)$/\1/p' "$first/build/release/CPackConfig.cmake" 2>/dev/null || true)
[ -n "$version" ] || version=$(sed -nE 's/^    VERSION ([0-9.]+)$/\1/p' "$first/CMakeLists.txt")
artefacts=()
if builds deb; then
    artefacts+=("build/release/tailsum_${version}_$(dpkg --print-architecture).deb")
fi
if builds web; then
    artefacts+=(build/web/Tailsum.wasm "build/web-build/tailsum-$version-web.zip")
fi
if builds windows; then
    artefacts+=(build/windows/tailsum.exe "build/windows/tailsum-$version-windows-x86_64.zip"
        "build/windows/tailsum-$version-setup.exe")
fi
differ=0
for artefact in "${artefacts[@]}"; do
    if [ ! -f "$first/$artefact" ] || [ ! -f "$second/$artefact" ]; then
        fail "the builds made no $artefact"
    fi
    if cmp -s "$first/$artefact" "$second/$artefact"; then
        say "ok   $artefact: the same $(stat -c %s "$first/$artefact") bytes, sha256 $(sha256sum "$first/$artefact" | cut -c1-16)"
    else
        differ=$((differ + 1))
        say "DIFFERS $artefact"
        timeout 300 diffoscope --text "$work/diff.txt" --max-report-size 200000 \
            "$first/$artefact" "$second/$artefact" >/dev/null 2>&1 || true
        head -n 200 "$work/diff.txt" 2>/dev/null || echo "(diffoscope gave no report in 300 s)"
    fi
done
[ "$differ" -eq 0 ] || fail "$differ of ${#artefacts[@]} artefacts differ between the two builds"
say "all ${#artefacts[@]} artefacts are the same in both builds ($((SECONDS - start)) s)"
