# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by deps.sh: runs a command that reaches a package archive again after a failure another
# attempt may mend (a dropped connection, a stalled mirror, a lock another apt holds), a bounded
# number of times with a pause that doubles. An error no attempt can mend (a missing package, a
# bad checksum) ends it at once, with its message.
#
#   tailsum_retry [--what TEXT] [--permanent REGEX] [--] COMMAND [ARG...]
#
# TEXT names the command in the messages (its command line by default). REGEX (grep -E) is
# matched against the command's error output; a match makes the failure permanent, as does an
# exit of 126 or 127 (no such command) or an interrupt. The command runs in a subshell with its
# standard output untouched and its standard error copied to ours; a shell function given as
# COMMAND sees the attempt's number in tailsum_retry_attempt. TAILSUM_RETRY_ATTEMPTS (default 5)
# bounds the attempts; TAILSUM_RETRY_PAUSE (default 5) is the pause in seconds after the first
# failure, doubled after each later one: 75 s of pauses in all by default.

# apt's own retries of one download, and how long a connection may stall.
TAILSUM_APT_NETWORK=(-o Acquire::Retries=3 -o Acquire::http::Timeout=30
    -o Acquire::https::Timeout=30)

# apt's errors no other attempt mends: what the archive does not have, what apt refuses to trust,
# a dependency problem, dpkg failing on a package.
TAILSUM_APT_PERMANENT="Unable to locate package|has no installation candidate|Version '.*' for '.*' \
was not found|Hash Sum mismatch|[Uu]nmet dependencies|held broken packages|NO_PUBKEY|EXPKEYSIG|\
signatures were invalid|is not signed|does not have a Release file|Unable to find a source package|\
Can't find a source to download|Sub-process /usr/bin/dpkg returned an error code"

# npm's errors no other attempt mends: no such package or version, a bad checksum, a dependency
# conflict, a bad command line or package.json, a package's own script failing, no access.
TAILSUM_NPM_PERMANENT="npm (ERR!|error) code (E404|ETARGET|ENOVERSIONS|EINTEGRITY|ERESOLVE|EUSAGE|\
EJSONPARSE|ELIFECYCLE|EBADPLATFORM|EBADENGINE|E401|E403)"

tailsum_retry() {
    local what='' permanent=''
    while [ $# -gt 0 ]; do
        case $1 in
        --what) what=$2 && shift 2 ;;
        --permanent) permanent=$2 && shift 2 ;;
        --) shift && break ;;
        *) break ;;
        esac
    done
    [ -n "$what" ] || what="$*"
    local attempts=${TAILSUM_RETRY_ATTEMPTS:-5} pause=${TAILSUM_RETRY_PAUSE:-5}
    local errors status reason pattern errexit=0 tailsum_retry_attempt
    [[ $- == *e* ]] && errexit=1
    errors=$(mktemp)
    for ((tailsum_retry_attempt = 1; ; tailsum_retry_attempt++)); do
        # errexit off here so a failure comes back as a status; the command keeps the caller's.
        set +e
        { ( ((errexit)) && set -e; "$@") 2>&1 >&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1
        status=${PIPESTATUS[0]}
        ((errexit)) && set -e
        if [ "$status" -eq 0 ]; then
            rm -f "$errors"
            return 0
        fi
        # The first line that says what went wrong, the most telling kind first.
        reason=''
        for pattern in '^E: ' '^Err|npm (ERR!|error) ' '^W: |[Ee]rror'; do
            [ -n "$reason" ] || reason=$(grep -m 1 -E -e "$pattern" "$errors" || true)
        done
        [ -n "$reason" ] || reason=$(grep -v '^[[:space:]]*$' "$errors" | tail -n 1 || true)
        reason=${reason:-no error output}
        if [ -n "$permanent" ] && grep -q -E -e "$permanent" "$errors"; then
            reason=$(grep -m 1 -E -e "$permanent" "$errors")
            echo "retry: $what failed (exit $status) with an error another attempt cannot mend:" \
                "${reason:0:400}" >&2
            break
        fi
        if [ "$status" -eq 126 ] || [ "$status" -eq 127 ] || [ "$status" -eq 130 ] ||
            [ "$status" -eq 143 ]; then
            echo "retry: $what failed (exit $status), not tried again: ${reason:0:400}" >&2
            break
        fi
        if ((tailsum_retry_attempt >= attempts)); then
            echo "retry: $what failed $attempts times, giving up; the last time (exit $status):" \
                "${reason:0:400}" >&2
            break
        fi
        echo "retry: attempt $tailsum_retry_attempt of $attempts at $what failed (exit $status):" \
            "${reason:0:400}; trying again in $pause s" >&2
        sleep "$pause"
        pause=$((pause * 2))
    done
    rm -f "$errors"
    return "$status"
}

# npm with bounded retries, its own retries of one download, and a cache kept for this machine
# under TAILSUM_CACHE_DIR (default /var/cache/tailsum) when that folder can be written:
#   tailsum_npm ci
tailsum_npm() {
    local cache=${TAILSUM_CACHE_DIR:-/var/cache/tailsum}/npm
    local options=(--fetch-retries=3 --fetch-retry-mintimeout=10000 --fetch-retry-maxtimeout=60000
        --fetch-timeout=120000 --prefer-offline --no-audit --no-fund)
    if mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; then
        options+=(--cache="$cache")
    fi
    tailsum_retry --what "npm $*" --permanent "$TAILSUM_NPM_PERMANENT" -- npm "${options[@]}" "$@"
}
