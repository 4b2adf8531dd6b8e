#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds tailsum.exe, its installer and zip for 64-bit Windows.
#
#   scripts/windows.sh [all]    static Qt (cached), the program, installer and zip, then the
#                               tests, the driven program and the installer under Wine, and,
#                               as root, the UI Automation tree under Debian 13's Wine 10
#   scripts/windows.sh build    the same without the tests
#   scripts/windows.sh test     only the tests under Wine, on an earlier build
#   scripts/windows.sh bench    the start-up figure under Wine, on an earlier build
#   scripts/windows.sh ci       all, then the start-up figure
#   scripts/windows.sh qt       only make sure the cached static Qt exists; prints its prefix
#
# Qt for Windows is built by scripts/static_qt.sh, cached under TAILSUM_CACHE_DIR
# (default /var/cache/tailsum), keyed on the source version, the configure settings, the
# toolchain file and the compiler, and is reused until one of them changes. TAILSUM_QT_JOBS sets
# the Qt build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/deps.sh
source scripts/static_qt.sh
export LC_ALL=C

toolchain=$root/cmake/x86_64-w64-mingw32.cmake

# Windows' own: the C/C++ runtime linked in, no OpenGL, and what the +dfsg source lacks.
qt_configure=(
    "${static_qt_shared_configure[@]}"
    -DFEATURE_static_runtime=ON
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF
    # The +dfsg source has no wintab.h; Direct2D and DirectWrite 3 go with it.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    # No MIME database, style sheets or Fusion style. (QInputDialog stays, unlike the page's:
    # the Vista style's precompiled header takes in every Qt Widgets header.)
    -DFEATURE_mimetype=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_style_fusion=OFF
)

qt_cache_key() {
    {
        qt_version
        printf '%s\n' "${qt_configure[@]}"
        cat "$toolchain"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c1-16
}

# Makes sure the cached static Qt exists; prints its prefix.
prepare_qt() {
    tailsum_install_missing "${TAILSUM_WINDOWS_PACKAGES[@]}" >&2
    static_qt Windows qt "$(qt_cache_key)" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${qt_configure[@]}"
}

# Builds the program, its tests, the installer and the zip into build/windows.
build_program() {
    export TAILSUM_WINDOWS_QT=$1
    # A build configured against another static Qt keeps finding that one's packages in its
    # cache; it starts over instead.
    local fresh=()
    if [ -f build/windows/CMakeCache.txt ] &&
        ! grep -qxF "Qt6_DIR:PATH=$1/lib/cmake/Qt6" build/windows/CMakeCache.txt; then
        fresh=(--fresh)
    fi
    # shellcheck disable=SC2046
    cmake --preset windows "${fresh[@]}" $(tailsum_cmake_flags) >/dev/null
    cmake --build --preset windows -j "$(nproc)"
    cmake --build --preset windows --target tailsum_setup tailsum_zip
    echo "Windows build in $root/build/windows:"
    ls -l build/windows/tailsum.exe build/windows/tailsum-*-setup.exe \
        build/windows/tailsum-*-windows-x86_64.zip
}

# Unit tests, the driven program and the installer, each under Wine in a fresh prefix; then what
# a Windows screen reader reads, in a Debian 13 root (which takes root to make and enter).
test_program() {
    local out=$root/build/windows/wine
    tests/wine/check_exe.sh build/windows/tailsum.exe
    tests/wine/run_tests.sh build/windows "$out/tests"
    tests/wine/drive_program.sh build/windows/tailsum.exe "$out/program"
    tests/wine/check_installer.sh build/windows/tailsum-*-setup.exe "$out/installer"
    if [ "$(id -u)" -eq 0 ]; then
        local start=$SECONDS
        tests/wine/check_uia.sh build/windows/tailsum.exe build/windows/uia_client.exe "$out/uia"
        echo "UI Automation under Wine 10: $((SECONDS - start)) s"
    elif [ "${CI:-}" = true ]; then
        echo "windows.sh: the UI Automation check needs root (mmdebstrap, chroot)" >&2
        return 1
    else
        echo "windows.sh: not root, so the UI Automation check under Wine 10 is left out"
    fi
}

# The start-up figure under Wine; the timing tool is a host program.
bench_startup() {
    tailsum_install_missing "${TAILSUM_STARTUP_PACKAGES[@]}"
    # shellcheck disable=SC2046
    cmake --preset release -DTAILSUM_BUILD_STARTUP_BENCH=ON $(tailsum_cmake_flags) >/dev/null
    cmake --build --preset release -j "$(nproc)" --target tailsum_map_wait
    bench/startup/wine_startup.sh build/windows build/release
}

mode=${1:-all}
case "$mode" in
qt) prepare_qt ;;
build) build_program "$(prepare_qt)" ;;
test) test_program ;;
bench) bench_startup ;;
all | ci)
    build_program "$(prepare_qt)"
    test_program
    [ "$mode" != ci ] || bench_startup
    ;;
*)
    echo "usage: $0 [qt|build|test|bench|all|ci]" >&2
    exit 2
    ;;
esac
