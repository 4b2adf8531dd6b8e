#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests on a real display, RUNS times in a row, on two cores that a CPU-bound load keeps busy
# all the while: what CI or a contributor's laptop in the middle of a build gives them.
# Usage: tests/e2e/loaded_runs.sh [RUNS] [-- COMMAND...]
#   RUNS is 10 by default; the release build must be there. A COMMAND is run in place of the
#   CTest tests, the same way: tests/e2e/loaded_runs.sh 3 -- ./scripts/web.sh test
#   TAILSUM_LOADED_CORES   the cores the tests and the load share (0,1)
#   TAILSUM_LOADED_LABELS  the CTest labels run (display|wayland|screen-reader|input-method|session)
#   TAILSUM_LOADED_PRESET  the CTest preset (release)
#   TAILSUM_LOADED_OUT     the folder of the runs' logs (build/<preset>/loaded-runs)
#   TAILSUM_LOADED_NICE    the tests' niceness against the load's 0 (0); 10 gives them a tenth of
#                          the load's share of each core, a far slower machine
#   TAILSUM_LOADED_LOAD    build: the project compiled over and over in build/loaded-load with
#                          6 jobs (the default); spin: TAILSUM_LOADED_SPIN busy loops a core (2)
# Each run's output goes to run-N.log in that folder, every CTest test's whole output to
# run-N-tests.log; a line a run and a summary are printed, and the exit status is 1 when a run
# failed.
set -euo pipefail
runs=10
if [ $# -gt 0 ] && [ "$1" != -- ]; then
    runs=$1
    shift
fi
[ "${1:-}" != -- ] || shift
[[ $runs =~ ^[1-9][0-9]*$ ]] || {
    echo "loaded-runs: RUNS is a count of runs, not '$runs'" >&2
    echo "usage: tests/e2e/loaded_runs.sh [RUNS] [-- COMMAND...]" >&2
    exit 2
}
cores=${TAILSUM_LOADED_CORES:-0,1}
labels=${TAILSUM_LOADED_LABELS:-display|wayland|screen-reader|input-method|session}
preset=${TAILSUM_LOADED_PRESET:-release}
command=("$@")
[ $# -gt 0 ] || command=(ctest --preset "$preset" -L "$labels" --output-on-failure)
cd "$(dirname "$0")/../.."
[ -d "build/$preset" ] || {
    echo "loaded-runs: no build/$preset; build it first: cmake --preset $preset &&" \
        "cmake --build --preset $preset -j 6" >&2
    exit 2
}
logs=${TAILSUM_LOADED_OUT:-build/$preset/loaded-runs}
mkdir -p "$logs"

# The load, held to the same cores as the tests at the tests' own priority, in a process group
# of its own that ends with this script.
load=${TAILSUM_LOADED_LOAD:-build}
load_pid='' ctest_pid=''
stop_all() {
    [ -z "$ctest_pid" ] || kill "$ctest_pid" 2>/dev/null || true
    [ -z "$load_pid" ] || kill -- "-$load_pid" 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 130' INT TERM
case $load in
build)
    scratch=build/loaded-load
    cmake -S . -B "$scratch" -DCMAKE_BUILD_TYPE=Release >"$logs/load-configure.log" 2>&1 || {
        echo "loaded-runs: configuring the load's build in $scratch failed; its log:" \
            "$logs/load-configure.log" >&2
        exit 2
    }
    # shellcheck disable=SC2016
    setsid taskset -c "$cores" bash -c 'while :; do
        cmake --build "$1" -j 6 --clean-first >"$2/load-build.log" 2>&1 || sleep 1; done' \
        load "$scratch" "$logs" &
    what="a parallel build of the project (6 jobs, over and over)"
    ;;
spin)
    IFS=, read -r -a core_list <<<"$cores"
    # shellcheck disable=SC2016
    setsid taskset -c "$cores" bash -c 'for ((i = 0; i < $1; i++)); do
        bash -c "while :; do :; done" & done; wait' load \
        "$((${TAILSUM_LOADED_SPIN:-2} * ${#core_list[@]}))" &
    what="${TAILSUM_LOADED_SPIN:-2} busy loops a core"
    ;;
*)
    echo "loaded-runs: TAILSUM_LOADED_LOAD is build or spin, not $load" >&2
    exit 2
    ;;
esac
load_pid=$!
echo "loaded-runs: $runs runs of ${command[*]} on cores $cores at" \
    "niceness ${TAILSUM_LOADED_NICE:-0} beside $what (process group $load_pid)"

passed=0 durations=()
for ((run = 1; run <= runs; run++)); do
    start=$SECONDS status=0
    rm -f "build/$preset/Testing/Temporary/LastTest.log"
    taskset -c "$cores" nice -n "${TAILSUM_LOADED_NICE:-0}" "${command[@]}" \
        >"$logs/run-$run.log" 2>&1 &
    ctest_pid=$!
    wait "$ctest_pid" || status=$?
    ctest_pid=
    took=$((SECONDS - start))
    durations+=("$took")
    # Every test's whole output, passed ones' too, is in CTest's own log.
    cp "build/$preset/Testing/Temporary/LastTest.log" "$logs/run-$run-tests.log" 2>/dev/null || true
    # A pass that took the Orca test's second try says so: the first one failed.
    retried=$(cat "$logs/run-$run.log" "$logs/run-$run-tests.log" 2>/dev/null |
        grep -c 'orca-e2e: run 1 of 2 failed' || true)
    note=''
    [ "$retried" -eq 0 ] || note=" (the Orca test passed on its second try)"
    retries=$((${retries:-0} + retried))
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        echo "run $run: pass in $took s$note"
    else
        # CTest's own list of the failed tests, one a line after its heading.
        failed=$(sed -n '/The following tests FAILED/,$p' "$logs/run-$run.log" |
            grep -E '^\s+[0-9]+ - ' | sed -E 's/^\s+[0-9]+ - //' | paste -sd ',' - || true)
        # Or, for another command, its first lines that say FAIL.
        [ -n "$failed" ] ||
            failed=$(grep -m 3 'FAIL' "$logs/run-$run.log" | paste -sd ';' - || true)
        echo "run $run: FAIL in $took s: ${failed:-see the log}; log $logs/run-$run.log"
    fi
done
sorted=$(printf '%s\n' "${durations[@]}" | sort -n)
echo "loaded-runs: $passed of $runs runs passed, ${retries:-0} Orca second tries; durations (s)" \
    "${durations[*]}; fastest $(head -n 1 <<<"$sorted"), median" \
    "$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted"), slowest $(tail -n 1 <<<"$sorted")"
[ "$passed" -eq "$runs" ]
