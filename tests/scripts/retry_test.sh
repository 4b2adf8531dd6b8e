#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The retry helper on commands that fail as a package archive does: another attempt after a
# failure it may mend, a doubling pause, a bound, and none after a permanent error. No network
# (the commands are stand-ins) and no waiting (sleep only records the pause it was given).
set -euo pipefail
export LC_ALL=C
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
source "$scripts/deps.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

sleep() { echo "$1" >>"$work/pauses"; }

# stand_in FAILURES STATUS MESSAGE: exits with STATUS after printing MESSAGE on standard error
# the first FAILURES times it runs, then prints which run it was.
stand_in() {
    local count
    count=$(($(cat "$work/count") + 1))
    echo "$count" >"$work/count"
    if [ "$count" -le "$1" ]; then
        echo "$3" >&2
        return "$2"
    fi
    echo "run $count"
}

# A command that goes on after its first failure unless errexit stops it.
half_done() {
    echo $(($(cat "$work/count") + 1)) >"$work/count"
    false
    echo "went on after a failure"
}

# env_bound ATTEMPTS COMMAND...: COMMAND with TAILSUM_RETRY_ATTEMPTS set to ATTEMPTS.
env_bound() {
    local TAILSUM_RETRY_ATTEMPTS=$1
    shift
    "$@"
}

# check NAME EXPECTED-STATUS EXPECTED-RUNS EXPECTED-PAUSES TEXT-IN-ERRORS -- COMMAND...: runs
# COMMAND under errexit, as the scripts do, and compares.
check() {
    local name=$1 status=$2 runs=$3 pauses=$4 text=$5
    shift 6
    echo 0 >"$work/count"
    : >"$work/pauses"
    local got=0
    set +e
    (set -e && "$@") >"$work/out" 2>"$work/err"
    got=$?
    set -e
    local got_runs got_pauses problems=()
    got_runs=$(cat "$work/count")
    got_pauses=$(paste -sd ' ' "$work/pauses")
    [ "$got" -eq "$status" ] || problems+=("exit $got, not $status")
    [ "$got_runs" -eq "$runs" ] || problems+=("$got_runs runs, not $runs")
    [ "$got_pauses" = "$pauses" ] || problems+=("pauses '$got_pauses', not '$pauses'")
    grep -qF -- "$text" "$work/err" || problems+=("no '$text' in the errors")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok - $name"
    else
        echo "not ok - $name: ${problems[*]}"
        sed 's/^/    /' "$work/err"
        failed=1
    fi
}

apt=(tailsum_retry --what "apt-get install" --permanent "$TAILSUM_APT_PERMANENT" --)
npm=(tailsum_retry --what "npm ci" --permanent "$TAILSUM_NPM_PERMANENT" --)
fetch='E: Failed to fetch http://mirror/pool/a.deb  Could not connect to mirror:80, timed out'

check "fails twice, then succeeds" 0 3 "5 10" \
    "attempt 2 of 5 at apt-get install failed (exit 100): $fetch; trying again in 10 s" \
    -- "${apt[@]}" stand_in 2 100 "$fetch"
[ "$(cat "$work/out")" = "run 3" ] || { echo "not ok - the output is not the last run's" && failed=1; }
check "always fails: stops after the bound with its error" 100 5 "5 10 20 40" \
    "apt-get install failed 5 times, giving up; the last time (exit 100): $fetch" \
    -- "${apt[@]}" stand_in 99 100 "$fetch"
check "a smaller bound" 100 2 "5" "failed 2 times" \
    -- env_bound 2 "${apt[@]}" stand_in 99 100 "$fetch"
check "another apt holds the lock" 0 2 "5" "Could not get lock" \
    -- "${apt[@]}" stand_in 1 100 "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 7 (apt-get)"
check "a missing package fails at once" 100 1 "" \
    "cannot mend: E: Unable to locate package tailsum-nosuch" \
    -- "${apt[@]}" stand_in 99 100 "E: Unable to locate package tailsum-nosuch"
check "a bad checksum fails at once" 100 1 "" "Hash Sum mismatch" \
    -- "${apt[@]}" stand_in 99 100 "E: Failed to fetch http://mirror/pool/a.deb  Hash Sum mismatch"
check "a package dpkg cannot install fails at once" 100 1 "" "dpkg returned an error code" \
    -- "${apt[@]}" stand_in 99 100 "E: Sub-process /usr/bin/dpkg returned an error code (1)"
check "npm: a reset connection, then fine" 0 2 "5" "ECONNRESET" \
    -- "${npm[@]}" stand_in 1 1 "npm ERR! code ECONNRESET"
check "npm: no such package fails at once" 1 1 "" "npm error code E404" \
    -- "${npm[@]}" stand_in 99 1 "npm error code E404"
check "npm: a bad checksum fails at once" 1 1 "" "EINTEGRITY" \
    -- "${npm[@]}" stand_in 99 1 "npm ERR! code EINTEGRITY"
check "no such command fails at once" 127 0 "" "failed (exit 127), not tried again" \
    -- tailsum_retry -- tailsum-no-such-command
check "a function's failure part way counts" 1 5 "5 10 20 40" "failed 5 times" \
    -- tailsum_retry -- half_done
grep -q "went on" "$work/out" && { echo "not ok - the function went on after its failure" && failed=1; }

# The install itself, on a stand-in apt-get: a missing package is asked for once, a busy lock
# on the lists is waited out.
mkdir -p "$work/bin"
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
for word in "$@"; do
    case $word in
    update | install) echo "$word" >>"$STAND_IN_LOG" ;;
    esac
done
runs=$(grep -c . "$STAND_IN_LOG")
case " $* " in
*" update "*) if [ "$runs" -le "$STAND_IN_BUSY" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 7 (apt-get)" >&2
    exit 100
fi ;;
*" tailsum-nosuch "*) echo "E: Unable to locate package tailsum-nosuch" >&2 && exit 100 ;;
esac
exit 0
EOF
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\n' >"$work/bin/apt-config"
chmod +x "$work/bin"/*
install_check() {
    local name=$1 busy=$2 want_status=$3 want_log=$4
    shift 4
    : >"$work/apt.log"
    local got=0
    set +e
    (set -e && PATH=$work/bin:$PATH STAND_IN_LOG=$work/apt.log STAND_IN_BUSY=$busy \
        tailsum_install_missing "$@") >"$work/out" 2>"$work/err"
    got=$?
    set -e
    local log
    log=$(paste -sd ' ' "$work/apt.log")
    if [ "$got" -eq "$want_status" ] && [ "$log" = "$want_log" ]; then
        echo "ok - $name"
    else
        echo "not ok - $name: exit $got (not $want_status), apt-get ran '$log' (not '$want_log')"
        sed 's/^/    /' "$work/err"
        failed=1
    fi
}
install_check "install: a missing package is asked for once" 0 100 "update install" \
    tailsum-nosuch
install_check "install: a busy lock on the lists is waited out" 2 0 "update update update install" \
    cmake

exit "$failed"
