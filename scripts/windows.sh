#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds tailsum.exe, its installer and zip for 64-bit Windows.
#
#   scripts/windows.sh [all]    static Qt (cached), the program, installer and zip, then the
#                               tests, the driven program and the installer under Wine
#   scripts/windows.sh build    the same without the tests
#   scripts/windows.sh test     only the tests under Wine, on an earlier build
#   scripts/windows.sh bench    the start-up figure under Wine, on an earlier build
#   scripts/windows.sh ci       all, then the start-up figure
#   scripts/windows.sh qt       only make sure the cached static Qt exists; prints its prefix
#
# Qt for Windows is built from the same Debian qt6-base source as the host's Qt, so the host's
# moc, rcc and uic serve the target. The build is cached under TAILSUM_CACHE_DIR
# (default /var/cache/tailsum), keyed on the source version, the configure settings, the
# toolchain file and the compiler, and is reused until one of them changes. TAILSUM_QT_JOBS sets
# the Qt build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/deps.sh
export LC_ALL=C

cache_dir=${TAILSUM_CACHE_DIR:-/var/cache/tailsum}
toolchain=$root/cmake/x86_64-w64-mingw32.cmake
qt_host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The modules the program and its tests use; everything else stays off, third-party code comes
# from Qt's own bundled copies, and the C/C++ runtime is linked in.
qt_configure=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_static_runtime=ON
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_libb2=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_sqlite=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF
    # The +dfsg source has no wintab.h; Direct2D and DirectWrite 3 go with it.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DQT_HOST_PATH=/usr
    "-DQT_HOST_PATH_CMAKE_DIR=$qt_host_cmake_dir"
)

qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

qt_cache_key() {
    {
        qt_version
        printf '%s\n' "${qt_configure[@]}"
        cat "$toolchain"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c1-16
}

# Prints "URI SUITE SIGNED-BY" of the first Debian release archive (not security, updates or
# backports) the machine's apt uses, from a one-line sources.list or a deb822 .sources file.
apt_archive() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -r "$file" ] || continue
        awk '$1 == "deb" {
                 i = 2; signed = ""
                 if ($2 ~ /^\[/) {
                     for (; i <= NF && $i !~ /\]$/; i++) if ($i ~ /signed-by=/) signed = $i
                     if ($i ~ /signed-by=/) signed = $i
                     sub(/.*signed-by=/, "", signed); sub(/\]$/, "", signed); i++
                 }
                 if ($(i + 1) !~ /-(security|updates|backports)$/ && $0 ~ / main( |$)/) {
                     print $i, $(i + 1), signed; exit
                 }
             }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -r "$file" ] || continue
        awk 'function flush() {
                 if (types ~ /(^| )deb( |$)/ && comps ~ /(^| )main( |$)/ && uri != "" &&
                     suite !~ /-(security|updates|backports)$/ && !done) {
                     print uri, suite, signed; done = 1
                 }
                 types = uri = suite = comps = signed = ""
             }
             /^[ \t]*$/ { flush(); next }
             /^#/ { next }
             { key = tolower($1); sub(/:$/, "", key) }
             key == "types" { $1 = ""; types = $0 }
             key == "uris" { uri = $2 }
             key == "suites" { suite = $2 }
             key == "components" { $1 = ""; comps = $0 }
             key == "signed-by" { signed = $2 }
             END { flush() }' "$file"
    done
}

# Downloads and unpacks the qt6-base source matching the host's Qt into $1, through a private
# apt configuration so the machine's own sources stay as they are.
fetch_qt_source() {
    local dest=$1 version archive uri suite signed
    version=$(qt_version)
    archive=$(apt_archive | head -n 1)
    [ -n "$archive" ] || { echo "No Debian archive found in the apt sources" >&2; return 1; }
    read -r uri suite signed <<<"$archive"
    local apt_dir=$dest/apt
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    {
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: $suite"
        echo "Components: main"
        [ -z "$signed" ] || echo "Signed-By: $signed"
    } >"$apt_dir/parts/source.sources"
    local apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=$(id -un)")
    echo "Fetching qt6-base $version source from the $suite archive" >&2
    apt-get -qq "${apt_opts[@]}" update
    (cd "$dest" && apt-get -qq "${apt_opts[@]}" source "qt6-base=$version" >/dev/null)
    find "$dest" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1
}

# Makes sure the cached static Qt exists; prints its prefix.
prepare_qt() {
    tailsum_install_missing "${TAILSUM_WINDOWS_PACKAGES[@]}" >&2
    local key prefix
    key=$(qt_cache_key)
    prefix=$cache_dir/qt-$(qt_version | tr -c 'A-Za-z0-9.\n' '_')-$key
    if [ -f "$prefix/.complete" ]; then
        echo "Static Qt for Windows: cached in $prefix" >&2
        echo "$prefix"
        return
    fi
    if [ ! -w "$cache_dir" ] && ! mkdir -p "$cache_dir" 2>/dev/null; then
        "${as_root[@]}" mkdir -p "$cache_dir"
        "${as_root[@]}" chown "$(id -u):$(id -g)" "$cache_dir"
    fi
    # One build at a time per cache; a second caller waits for it and then reuses it.
    local lock
    exec {lock}>"$cache_dir/.lock"
    if ! flock -w 3600 "$lock"; then
        echo "Waited an hour for another build of static Qt to release $cache_dir/.lock" >&2
        return 1
    fi
    if [ -f "$prefix/.complete" ]; then
        echo "Static Qt for Windows: built meanwhile in $prefix" >&2
        echo "$prefix"
        return
    fi
    local work source
    work=$(mktemp -d "$cache_dir/build.XXXXXX")
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" EXIT
    source=$(fetch_qt_source "$work")
    echo "Building static Qt for Windows into $prefix (log: $work/build.log)" >&2
    # Installed in place; only a finished install gets the mark that makes it count.
    rm -rf "$prefix"
    if ! {
        cmake -S "$source" -B "$work/build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
            "${qt_configure[@]}" &&
            cmake --build "$work/build" -j "${TAILSUM_QT_JOBS:-$(nproc)}" &&
            cmake --install "$work/build"
    } >"$work/build.log" 2>&1; then
        tail -n 60 "$work/build.log" >&2
        cp "$work/build.log" "$cache_dir/failed-build.log"
        echo "Static Qt build failed; full log in $cache_dir/failed-build.log" >&2
        return 1
    fi
    touch "$prefix/.complete"
    rm -rf "$work"
    trap - EXIT
    echo "$prefix"
}

# Builds the program, its tests, the installer and the zip into build/windows.
build_program() {
    export TAILSUM_WINDOWS_QT=$1
    # shellcheck disable=SC2046
    cmake --preset windows $(tailsum_cmake_flags) >/dev/null
    cmake --build --preset windows -j "$(nproc)"
    cmake --build --preset windows --target tailsum_setup tailsum_zip
    echo "Windows build in $root/build/windows:"
    ls -l build/windows/tailsum.exe build/windows/tailsum-*-setup.exe \
        build/windows/tailsum-*-windows-x86_64.zip
}

# Unit tests, the driven program and the installer, each under Wine in a fresh prefix.
test_program() {
    local out=$root/build/windows/wine
    tests/wine/check_exe.sh build/windows/tailsum.exe
    tests/wine/run_tests.sh build/windows "$out/tests"
    tests/wine/drive_program.sh build/windows/tailsum.exe "$out/program"
    tests/wine/check_installer.sh build/windows/tailsum-*-setup.exe "$out/installer"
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
