#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds tailsum as a static web page with Debian's emscripten on this machine. The page's
# widgets are the browser's own elements, made from C++ (widgets/page), so no Qt goes into it.
#
#   scripts/web.sh [all]    the page and its zip in build/web, then the core's and the widget
#                           rules' tests under node, and the page driven in headless Chromium,
#                           in Firefox ESR and in WebKitGTK
#   scripts/web.sh build    the same without the tests
#   scripts/web.sh test     only the tests under node and Chromium, then Orca reading the page in
#                           Firefox ESR and in Chromium, on an earlier build
#   scripts/web.sh firefox  the page driven in Firefox ESR on a private X display, on an earlier build
#   scripts/web.sh webkit   the page driven in WebKitGTK on a private X display, on an earlier build
#   scripts/web.sh bench    the page's load time in headless Chromium and Lighthouse's scores, on an
#                           earlier build
#   scripts/web.sh ci       all, then the load time
#   scripts/web.sh serve    serves build/web on 127.0.0.1 (PORT, default 8017) and prints the
#                           address; stops on Ctrl+C
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/deps.sh
# The tests' bounds, and these outer ones, stretch by TAILSUM_TIMEOUT_SCALE.
source scripts/bounds.sh
export LC_ALL=C
# Debian's emcc runs its JavaScript parts with node; a node not from Debian needs to be told
# where Debian's modules (acorn, ...) are.
export NODE_PATH=/usr/share/nodejs

# Builds the program, the core tests and the page into build/web, and the zip for hosting.
build_page() {
    tailsum_install_missing "${TAILSUM_WEB_PACKAGES[@]}"
    # shellcheck disable=SC2046
    cmake --preset web $(tailsum_cmake_flags) >/dev/null
    cmake --build --preset web -j "$(nproc)"
    echo "Web page in $root/build/web:"
    ls -l build/web build/web-build/tailsum-*-web.zip
}

# The npm modules the browser tests and the benchmark use, as the lockfile pins them.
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
    local bound deadline
    bound=$(tailsum_bound 30)
    deadline=$((SECONDS + bound))
    while [ "$SECONDS" -lt "$deadline" ]; do
        page_url=$(head -n 1 "$log")
        [ -z "$page_url" ] || return 0
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "The page's server did not say its address within $bound s, or ended; log: $log" >&2
    cat "$log" >&2
    return 1
}

stop_server() {
    [ -n "${server_pid:-}" ] || return 0
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}

require_page() {
    [ -f build/web/index.html ] || { echo "No page in build/web: run $0 build first" >&2; exit 1; }
}

# The core's and the widget rules' tests under node (its own fetch would make emscripten's loader
# fetch a file path),
# then the page driven in headless Chromium, its screenshots kept in build/web-test, the page
# installed and offline there, then Orca
# reading the page in Chromium on a private X display.
test_page() {
    require_page
    prepare_node_modules
    node --no-experimental-fetch build/web-build/tests/core/tailsum_core_tests.js
    node --no-experimental-fetch build/web-build/tests/rules/tailsum_rules_tests.js
    local out=$root/build/web-test
    rm -rf "$out"
    mkdir -p "$out"
    start_server "$out/server.log"
    timeout "$(tailsum_bound 600)" node tests/web/page_test.mjs "$page_url" "$out/screenshots"
    stop_server
    # Installed and offline: the test serves the page itself, to stop the server under it.
    timeout "$(tailsum_bound 600)" node tests/web/offline_test.mjs build/web "$out/offline"
    # Orca with the page in Firefox ESR and in Chromium, by keys only, as the program's own Orca
    # test does.
    TAILSUM_BROWSER=firefox timeout "$(tailsum_bound 1200)" \
        tests/e2e/run_orca.sh build/web "$out/orca-firefox" \
        drive_orca_page.py
    TAILSUM_BROWSER=chromium timeout "$(tailsum_bound 1200)" \
        tests/e2e/run_orca.sh build/web "$out/orca-chromium" \
        drive_orca_page.py
}

# A browser driven on a private X display with real keys and clicks: the tour of the Chromium
# test. browser_page NAME TEST PACKAGES...
browser_page() {
    local name=$1 test=$2
    shift 2
    require_page
    tailsum_install_missing "$@"
    prepare_node_modules
    local out=$root/build/web-test
    mkdir -p "$out"
    start_server "$out/$name-server.log"
    (
        source scripts/x_display.sh
        trap x_display_stop EXIT
        x_display_start "$out" 1000x700
        timeout "$(tailsum_bound 600)" node "tests/web/$test" "$page_url" "$out/$name" build/web
    )
    stop_server
}

# The load time on 2 cores (TAILSUM_BENCH_CPUS, default 0,1), browser and server alike: from
# the local server as it is, then over a slow line (TAILSUM_BENCH_LINE, default 1.5 Mbit/s with
# 150 ms before each response) that the server makes; the memory over a random run; then
# Lighthouse's four scores.
bench_page() {
    require_page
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
    # The memory over a seeded random run (MEMORY_SECONDS, default 60; 600 for ten minutes).
    start_server build/web-test/memory-server.log taskset -c "$cpus"
    timeout $((${MEMORY_SECONDS:-60} + 300)) taskset -c "$cpus" node bench/web/memory.mjs "$page_url" \
        "${MEMORY_SECONDS:-60}"
    stop_server
    # Lighthouse's scores, as a phone and as a desktop, from the local server as it is.
    start_server build/web-test/lighthouse-server.log taskset -c "$cpus"
    timeout 900 taskset -c "$cpus" node bench/web/lighthouse.mjs "$page_url" build/web-test/lighthouse
    stop_server
}

serve_page() {
    require_page
    exec python3 scripts/web_serve.py build/web "${PORT:-8017}"
}

firefox_page() { browser_page firefox firefox_test.mjs firefox-esr xvfb; }
webkit_page() { browser_page webkit webkit_test.mjs webkit2gtk-driver xvfb xclip; }

mode=${1:-all}
case "$mode" in
build) build_page ;;
test) test_page ;;
firefox) firefox_page ;;
webkit) webkit_page ;;
bench) bench_page ;;
serve) serve_page ;;
all | ci)
    build_page
    test_page
    firefox_page
    webkit_page
    [ "$mode" != ci ] || bench_page
    ;;
*)
    echo "usage: $0 [build|test|firefox|webkit|bench|serve|all|ci]" >&2
    exit 2
    ;;
esac
