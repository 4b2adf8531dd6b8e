#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cache's locks: one per thing built, so a build of one target never waits for another's; a
# busy lock said in a line naming the file, what is awaited, its holder and since when; a bounded
# wait that fails saying so. Static Qt builds are stand-ins (a cmake that only makes the folder),
# one of them held "building" until the test lets it go.
# (The test's folder is not named "work": the stand-in cmake runs inside static_qt, whose own
# "work" it would see.)
set -euo pipefail
export LC_ALL=C
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
scratch=$(mktemp -d)
export TAILSUM_CACHE_DIR=$scratch/cache
mkdir -p "$TAILSUM_CACHE_DIR"
source "$scripts/deps.sh"
source "$scripts/static_qt.sh"
failed=0
holder=

cleanup() {
    touch "$scratch/release"
    [ -z "$holder" ] || wait "$holder" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# wait_file FILE WHAT: waits up to 60 s for FILE to exist.
wait_file() {
    local end=$((SECONDS + 60))
    while [ ! -e "$1" ]; do
        [ $SECONDS -lt $end ] || { echo "waited 60 s for $2 ($1)" >&2; exit 1; }
        sleep 0.05
    done
}

qt_version() { echo "6.4.2+dfsg-1"; }
static_qt_source() { echo "$scratch/source"; }
# The stand-in build: configure makes the install folder; target A's first build step waits for
# the test to let it go, as a long build holds its lock.
cmake() {
    local arg
    for arg in "$@"; do
        case $arg in
        -DCMAKE_INSTALL_PREFIX=*) mkdir -p "${arg#*=}" ;;
        */build-A.*)
            if [ "$1" = --build ] && [ ! -e "$scratch/a-building" ]; then
                touch "$scratch/a-building"
                wait_file "$scratch/release" "the test to let target A's build go"
            fi
            ;;
        esac
    done
}

prefix_of() { echo "$TAILSUM_CACHE_DIR/$1-6.4.2_dfsg_1-$2"; }

# Target A builds in the background and holds its lock until released.
(static_qt A qt-a key1 >"$scratch/a.out" 2>"$scratch/a.err") &
holder=$!
wait_file "$scratch/a-building" "target A's stand-in build to start"

# check NAME EXPECTED-STATUS WAITS(yes/no) TEXT-IN-ERRORS -- COMMAND...
check() {
    local name=$1 status=$2 waits=$3 text=$4 got=0
    shift 5
    "$@" >"$scratch/out" 2>"$scratch/err" || got=$?
    [ "$got" -eq "$status" ] || fail "$name: exit status $got, expected $status ($(cat "$scratch/err"))"
    if [ "$waits" = yes ]; then
        grep -q "^Waiting for the lock on " "$scratch/err" || fail "$name: no line saying it waits"
    elif grep -q "Waiting for the lock" "$scratch/err"; then
        fail "$name: waited: $(cat "$scratch/err")"
    fi
    [ -z "$text" ] || grep -qF -- "$text" "$scratch/err" || fail "$name: '$text' not in: $(cat "$scratch/err")"
}

a_lock=$(prefix_of qt-a key1).lock
# A cached Qt whose lock another run holds.
c_lock=$(prefix_of qt-c key3).lock
mkdir -p "$(prefix_of qt-c key3)" && touch "$(prefix_of qt-c key3)/.complete"
tailsum_cache_lock c_fd "$c_lock" "the static Qt for C" 0
check "another target builds meanwhile" 0 no "built in" -- static_qt B qt-b key2
check "the same target, another key" 0 no "built in" -- static_qt A qt-a key9
# Both done while A's build still runs: neither waited for it to end.
kill -0 "$holder" 2>/dev/null || fail "the other builds were done only after A's had ended"
check "a cached one while its build is held" 0 no "cached in" -- \
    env TAILSUM_LOCK_WAIT=0 bash -c 'source "$1/deps.sh" && source "$1/static_qt.sh" &&
        qt_version() { echo "6.4.2+dfsg-1"; } && static_qt_source() { :; } && static_qt C qt-c key3' _ "$scripts"
tailsum_cache_unlock "$c_fd" "$c_lock"
check "the same target and key: the holder named" 1 yes \
    "Waiting for the lock on $a_lock (the static Qt for A), held by pid $holder" -- \
    env TAILSUM_LOCK_WAIT=1 bash -c 'source "$1/deps.sh" && source "$1/static_qt.sh" &&
        qt_version() { echo "6.4.2+dfsg-1"; } && static_qt_source() { :; } && static_qt A qt-a key1' _ "$scripts"
grep -qE "held by pid $holder \(.*\) since [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} UTC" "$scratch/err" ||
    fail "the waiting line does not say since when: $(cat "$scratch/err")"
grep -qF "Gave up after 1 s waiting for the lock on $a_lock" "$scratch/err" ||
    fail "the bounded wait's failure is not said: $(cat "$scratch/err")"

# A waiter on A's lock takes it once A's build is done, and finds A built meanwhile.
(tailsum_cache_lock lock "$a_lock" "the static Qt for A" 60 2>"$scratch/waiter.err" &&
    tailsum_cache_unlock "$lock" "$a_lock") &
waiter=$!
end=$((SECONDS + 60))
until grep -q "^Waiting for the lock" "$scratch/waiter.err" 2>/dev/null; do
    [ $SECONDS -lt $end ] || { fail "waited 60 s for the waiter's line"; break; }
    sleep 0.05
done
touch "$scratch/release"
wait "$holder" || fail "target A's build failed: $(cat "$scratch/a.err")"
holder=
wait "$waiter" || fail "the waiter did not take the lock once it was let go: $(cat "$scratch/waiter.err")"
grep -q "built in" "$scratch/a.err" || fail "target A: $(cat "$scratch/a.err")"
[ -f "$(prefix_of qt-a key1)/.complete" ] || fail "target A's Qt was not marked complete"
[ ! -s "$a_lock" ] || fail "the released lock still names a holder: $(cat "$a_lock")"

[ "$failed" -eq 0 ] && echo "cache locks: all cases passed"
exit "$failed"
