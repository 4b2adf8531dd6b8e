#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds tailsum as a static web page with Qt for WebAssembly and Debian 13's emscripten, inside a
# Debian 13 root (scripts/web_root.sh) so that the machine keeps its own Qt and compilers.
#
#   scripts/web.sh [all]    static wasm Qt (cached), the page and its zip in build/web, then the
#                           core tests under node and the page driven in headless Chromium and
#                           in Firefox ESR
#   scripts/web.sh build    the same without the tests
#   scripts/web.sh test     only the tests, on an earlier build
#   scripts/web.sh firefox  the page driven in Firefox ESR on a private X display, on an earlier build
#   scripts/web.sh bench    the page's load time in headless Chromium, on an earlier build
#   scripts/web.sh ci       all, then the load time
#   scripts/web.sh serve    serves build/web on 127.0.0.1 (PORT, default 8017) and prints the
#                           address; stops on Ctrl+C
#   scripts/web.sh qt       only make sure the cached wasm Qt exists; prints its prefix
#   scripts/web.sh root     only make sure the cached Debian 13 root exists; prints its folder
#
# Qt for wasm is built by scripts/static_qt.sh in the root from the root's qt6-base source, cached
# under TAILSUM_CACHE_DIR (default /var/cache/tailsum) beside the root, keyed on the source
# version, the configure settings and the emscripten version. The page is built in the root too;
# the tests and the benchmark run on the machine itself.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/deps.sh
source scripts/static_qt.sh
source scripts/web_root.sh
export LC_ALL=C

emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Debian's emcc runs its JavaScript parts with node; a node not from Debian needs to be told
# where Debian's modules (acorn, ...) are.
export NODE_PATH=/usr/share/nodejs
# Qt's CMake looks for emscripten in an SDK folder; Debian's installation stands in for one.
export EMSDK=$root/build/emsdk

# The page's own: Qt for wasm without threads. The widgets draw on a 2D canvas, so the page
# needs no WebGL; Qt's wasm platform itself still needs OpenGL to build.
qt_configure=(
    "${static_qt_shared_configure[@]}"
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DFEATURE_thread=OFF
    -DFEATURE_opengl=ON
    -DFEATURE_inputdialog=OFF
    "-DCMAKE_TOOLCHAIN_FILE=$emscripten_toolchain"
)

qt_cache_key() {
    {
        qt_version
        printf '%s\n' "${qt_configure[@]}"
        emcc --version | head -n 1
    } | sha256sum | cut -c1-16
}

# The SDK folder Qt's CMake reads: a settings file naming the emscripten root, below which it
# finds emcc and the cmake folder.
make_emsdk() {
    mkdir -p "$EMSDK/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$EMSDK/.emscripten"
    ln -sfn /usr/bin/emcc "$EMSDK/upstream/emscripten/emcc"
    ln -sfn /usr/share/emscripten/cmake "$EMSDK/upstream/emscripten/cmake"
}

# Makes sure the cached wasm Qt exists; prints its prefix. In the root.
prepare_qt() {
    make_emsdk
    static_qt wasm qt-wasm "$(qt_cache_key)" "${qt_configure[@]}"
}

# Builds the program, the core tests and the page into build/web, and the zip for hosting.
build_page() {
    export TAILSUM_WEB_QT=$1
    # shellcheck disable=SC2046
    cmake --preset web $(tailsum_cmake_flags) >/dev/null
    cmake --build --preset web -j "$(nproc)"
    echo "Web page in $root/build/web:"
    ls -l build/web build/web-build/tailsum-*-web.zip
}

# The npm modules the browser test and the benchmark use, as the lockfile pins them.
prepare_node_modules() {
    tailsum_install_missing "${TAILSUM_WEB_TEST_PACKAGES[@]}"
    # The machine's node may be one that brings its own npm.
    command -v npm >/dev/null || tailsum_install_missing npm
    (cd tests/web && tailsum_npm ci --loglevel=error)
}

# Serves build/web on a free port in the background, run by the command words after the log
# file (none: plainly); sets server_pid and page_url. stop_server ends it.
start_server() {
    local log=$1
    shift
    "$@" python3 scripts/web_serve.py build/web 0 >"$log" 2>&1 &
    server_pid=$!
    trap stop_server EXIT
    local waited
    for waited in $(seq 1 100); do
        page_url=$(head -n 1 "$log")
        [ -z "$page_url" ] || return 0
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "The page's server did not say its address within 10 s ($waited tries); log: $log" >&2
    cat "$log" >&2
    return 1
}

stop_server() {
    [ -n "${server_pid:-}" ] || return 0
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}

# The core tests under node (its own fetch would make emscripten's loader fetch a file path),
# then the page driven in headless Chromium, its screenshots kept in build/web-test, then Orca
# reading the page in Chromium on a private X display.
test_page() {
    prepare_node_modules
    node --no-experimental-fetch build/web-build/tests/core/tailsum_core_tests.js
    local out=$root/build/web-test
    rm -rf "$out"
    mkdir -p "$out"
    start_server "$out/server.log"
    timeout 300 node tests/web/page_test.mjs "$page_url" "$out/screenshots"
    stop_server
    # Orca with the page in Chromium, by keys only, as the program's own Orca test does.
    timeout 600 tests/e2e/run_orca.sh build/web "$out/orca" drive_orca_page.py
}

# The page driven in Firefox ESR on a private X display, with real keys and clicks: the tour of
# the Chromium test.
firefox_page() {
    tailsum_install_missing firefox-esr xvfb xdotool xclip imagemagick
    prepare_node_modules
    local out=$root/build/web-test
    mkdir -p "$out"
    start_server "$out/firefox-server.log"
    (
        source scripts/x_display.sh
        trap x_display_stop EXIT
        x_display_start "$out" 1000x700
        timeout 300 node tests/web/firefox_test.mjs "$page_url" "$out/firefox"
    )
    stop_server
}

# The load time on 2 cores (TAILSUM_BENCH_CPUS, default 0,1), browser and server alike: from
# the local server as it is, then over a slow line (TAILSUM_BENCH_LINE, default 1.5 Mbit/s with
# 150 ms before each response) that the server makes.
bench_page() {
    prepare_node_modules
    mkdir -p build/web-test
    local cpus=${TAILSUM_BENCH_CPUS:-0,1} line=${TAILSUM_BENCH_LINE:-1500,150}
    start_server build/web-test/bench-server.log taskset -c "$cpus"
    timeout 600 taskset -c "$cpus" node bench/web/load_time.mjs "$page_url" build/web "${LOADS:-9}"
    stop_server
    start_server build/web-test/bench-slow-server.log env TAILSUM_SERVE_LINE="$line" \
        taskset -c "$cpus"
    timeout 1200 taskset -c "$cpus" node bench/web/load_time.mjs "$page_url" build/web \
        "${SLOW_LOADS:-3}" "line of ${line%,*} kbit/s, ${line#*,} ms"
    stop_server
}

serve_page() {
    [ -f build/web/index.html ] || { echo "No page in build/web: run $0 build first" >&2; exit 1; }
    exec python3 scripts/web_serve.py build/web "${PORT:-8017}"
}

# Runs this script's MODE in the Debian 13 root, made first if need be.
in_root() {
    tailsum_install_missing "${TAILSUM_WEB_PACKAGES[@]}" >&2
    local root
    root=$(web_root)
    # The root has no git: the page's files take the last commit's time read here, as the
    # packages' do where the caller gives none.
    local epoch=${SOURCE_DATE_EPOCH:-}
    if [ -z "$epoch" ] && [ -e .git ] && command -v git >/dev/null; then
        epoch=$(git log -1 --format=%ct 2>/dev/null || true)
    fi
    SOURCE_DATE_EPOCH=$epoch in_web_root "$root" env TAILSUM_IN_WEB_ROOT=1 scripts/web.sh "$1"
}

mode=${1:-all}
if [ -n "${TAILSUM_IN_WEB_ROOT:-}" ]; then
    case "$mode" in
    qt) prepare_qt ;;
    build) build_page "$(prepare_qt)" ;;
    *) echo "$0 $mode does not run in the root" >&2 && exit 2 ;;
    esac
    exit
fi
case "$mode" in
root)
    tailsum_install_missing "${TAILSUM_WEB_PACKAGES[@]}" >&2
    web_root
    ;;
qt | build) in_root "$mode" ;;
test) test_page ;;
firefox) firefox_page ;;
bench) bench_page ;;
serve) serve_page ;;
all | ci)
    in_root build
    test_page
    firefox_page
    [ "$mode" != ci ] || bench_page
    ;;
*)
    echo "usage: $0 [root|qt|build|test|firefox|bench|serve|all|ci]" >&2
    exit 2
    ;;
esac
