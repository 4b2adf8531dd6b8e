# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Locks on the cache's folders, one per thing built or fetched, so builds of different things
# never wait for each other. A busy lock is said in one line: what is awaited, by whom it is held
# and since when; the wait is bounded. The holder writes who it is into the lock file itself,
# which is opened without truncating it, so a waiter can read it.

# tailsum_cache_lock VAR FILE WHAT [SECONDS]: opens FILE, takes its lock and puts the descriptor
# in VAR. Waits at most SECONDS (default TAILSUM_LOCK_WAIT, else an hour) for WHAT, then fails.
tailsum_cache_lock() {
    local var=$1 file=$2 what=$3 bound=${4:-${TAILSUM_LOCK_WAIT:-3600}}
    local fd holder
    exec {fd}>>"$file" || return 1
    if ! flock -n "$fd"; then
        holder=$(head -c 300 "$file" 2>/dev/null | head -n 1)
        echo "Waiting for the lock on $file ($what), held by ${holder:-a process that has not said who it is}; giving up after $bound s" >&2
        if ! flock -w "$bound" "$fd"; then
            holder=$(head -c 300 "$file" 2>/dev/null | head -n 1)
            echo "Gave up after $bound s waiting for the lock on $file ($what), held by ${holder:-a process that has not said who it is}; TAILSUM_LOCK_WAIT sets the bound" >&2
            exec {fd}>&-
            return 1
        fi
    fi
    local pid=$BASHPID command
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-160)
    # Written through a second descriptor while the lock is held; the lock stays with the first.
    printf 'pid %s (%s) since %s\n' "$pid" "${command% }" "$(date -u '+%Y-%m-%d %H:%M:%S UTC')" \
        >"$file"
    printf -v "$var" '%s' "$fd"
}

# tailsum_cache_unlock FD FILE: forgets the holder and lets the lock go.
tailsum_cache_unlock() {
    local fd=$1
    : >"$2"
    exec {fd}>&-
}
