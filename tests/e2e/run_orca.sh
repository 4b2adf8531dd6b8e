#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with the real screen reader: Debian's Orca, speaking through speech-dispatcher
# and espeak-ng into an ALSA null device, on a private Xvfb display under a window manager. The
# driver presses keys only and checks what Orca said, read from Orca's debug log.
# Usage: run_orca.sh <tailsum executable> <output folder for the logs>
#        run_orca.sh <the web page's folder> <output folder> drive_orca_page.py   (the page in
#        Chromium)
# TAILSUM_TIMEOUT_SCALE stretches every bound (scripts/bounds.sh).
set -euo pipefail
# On a loaded machine Orca now and then drops the focus event of a cell editor before it speaks
# it. One more run in a fresh session then, said as such, with the failed run's logs kept.
if [ -z "${TAILSUM_ORCA_ATTEMPT:-}" ]; then
    for attempt in 1 2; do
        status=0
        TAILSUM_ORCA_ATTEMPT=$attempt "$0" "$@" || status=$?
        [ "$status" -ne 0 ] || exit 0
        echo "orca-e2e: run $attempt of 2 failed (exit $status)" >&2
        rm -rf "$2.failed-$attempt"
        [ ! -d "$2" ] || mv "$2" "$2.failed-$attempt"
    done
    exit "$status"
fi
program=$(realpath "$1")
out_dir=$(mkdir -p "$2" && realpath "$2")
here=$(dirname "$(realpath "$0")")
driver=${3:-drive_orca.py}
source "$here/../../scripts/x_display.sh"

# A private home: Orca's settings, the speech server's configuration and its socket stay here.
rm -rf "$out_dir/home" "$out_dir/orca-debug.log"
mkdir -p "$out_dir/home/.config" "$out_dir/home/runtime" "$out_dir/home/.local/share"
chmod 700 "$out_dir/home/runtime"
export HOME="$out_dir/home" XDG_CONFIG_HOME="$out_dir/home/.config" \
    XDG_RUNTIME_DIR="$out_dir/home/runtime" XDG_DATA_HOME="$out_dir/home/.local/share" \
    XDG_CACHE_HOME="$out_dir/home/.cache"
# No sound card: the synthesizer's audio goes to a null device, so nothing blocks on it.
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
# The user's configuration, which a speech server spawned by Orca's client reads too.
speechd_conf="$XDG_CONFIG_HOME/speech-dispatcher"
cp -r /etc/speech-dispatcher "$speechd_conf"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n' >>"$speechd_conf/speechd.conf"
speechd_socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
# Whatever the caller's locale: Orca's own words are English, the program's are its own.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE

speechd_pid=
# A speech server stuck on its sound device ignores SIGTERM: after 5 s it is killed.
stop_pid() {
    local pid=$1 deadline=$((SECONDS + 5))
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}
stop_all() {
    [ -z "$speechd_pid" ] || stop_pid "$speechd_pid"
    # One that Orca's client spawned after all, found by its pid file, not by its name.
    local spawned
    for spawned in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do
        [ -f "$spawned" ] && stop_pid "$(cat "$spawned")"
    done
    x_display_stop
}
trap stop_all EXIT

x_display_start "$out_dir" 1280x800
x_display_manage "$out_dir"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
# Started here, not spawned by Orca, so it is known and ended; alone it quits after 120 s
# (stretched) anyway, long after a loaded machine has started Orca.
speech-dispatcher --run-single --timeout "$(tailsum_bound 120)" --config-dir "$speechd_conf" \
    --pid-file "$out_dir/speechd.pid" --log-dir "$out_dir" >"$out_dir/speechd.out" 2>&1 &
speechd_pid=$!
bound=$(tailsum_bound 30)
deadline=$((SECONDS + bound))
until [ -S "$speechd_socket" ]; do
    if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$speechd_pid" 2>/dev/null; then
        echo "orca-e2e: FAIL: speech-dispatcher made no socket $speechd_socket within $bound s;" \
            "its log: $out_dir/speech-dispatcher.log" >&2
        exit 1
    fi
    sleep 0.1
done

status=0
TAILSUM_BOUND_DRIVER=$(tailsum_bound 300)
export TAILSUM_BOUND_DRIVER
# Debian's Orca runs on Debian's Python, which has its pyatspi, whatever python3 is on PATH.
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$3/at-spi.log" 2>&1 &
    bus_pid=$!
    /usr/bin/python3 "$2/orca_logged.py" --debug-file="$3/orca-debug.log" >"$3/orca.out" 2>&1 &
    orca_pid=$!
    export ORCA_LOG="$3/orca-debug.log" TAILSUM_PROGRAM="$1"
    status=0
    timeout --kill-after=5 "$TAILSUM_BOUND_DRIVER" /usr/bin/python3 "$2/$4" "$3" || status=$?
    [ "$status" -ne 124 ] ||
        echo "orca-e2e: FAIL: the driver did not finish within $TAILSUM_BOUND_DRIVER s" >&2
    # Orca says goodbye before it exits; 10 s for that, then it is killed.
    kill "$orca_pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$orca_pid" 2>/dev/null || true
    kill "$bus_pid" 2>/dev/null || true
    exit "$status"
' orca-e2e "$program" "$here" "$out_dir" "$driver" 2> >(grep -v 'Failed to set fd limit' >&2) || status=$?
if [ "$status" -ne 0 ]; then
    import -window root "$out_dir/failure.png" 2>/dev/null || true
    echo "orca-e2e: FAIL (exit $status); Orca's log $out_dir/orca-debug.log, program log" \
        "$out_dir/tailsum.log" >&2
fi
exit "$status"
