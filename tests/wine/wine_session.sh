# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the Wine test scripts: a fresh, private Wine prefix on an Xvfb display of its own.
#
#   wine_session_start LOG_DIR [MODE]      MODE "windows" (default): each window is an X window
#                                          under a window manager; "desktop": Wine draws every
#                                          window inside one virtual desktop (Qt Test needs it);
#                                          "bare": X windows and no window manager
#   wine_session_stop                      (also run on exit)
#   wait_for WHAT SECONDS COMMAND...       polls COMMAND until it succeeds or time runs out
# Every bound stretches by TAILSUM_TIMEOUT_SCALE (scripts/bounds.sh).

# shellcheck source=scripts/x_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x_display.sh"

wait_for() {
    local what=$1 seconds
    seconds=$(tailsum_bound "$2")
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "Timed out after ${seconds}s waiting for $what" >&2
            return 1
        fi
        sleep 0.2
    done
}

wine_session_start() {
    WINE_LOG_DIR=$1
    local mode=${2:-windows}
    mkdir -p "$WINE_LOG_DIR"
    WINE_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tailsum-wine.XXXXXX")
    trap wine_session_stop EXIT
    export WINEPREFIX=$WINE_SESSION_DIR/prefix WINEARCH=win64 WINEDEBUG=-all
    # No Mono or Gecko: the program needs neither, and their install prompts would wait forever.
    # No menu builder: it would copy Start-menu shortcuts into the real desktop's menus.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset WAYLAND_DISPLAY

    x_display_start "$WINE_LOG_DIR" || return 1
    if [ "$mode" = windows ]; then
        x_display_manage "$WINE_LOG_DIR" || return 1
    fi

    echo "Wine prefix $WINEPREFIX on display $DISPLAY"
    timeout "$(tailsum_bound 300)" wine wineboot --init >"$WINE_LOG_DIR/wineboot.log" 2>&1 || {
        echo "wineboot did not finish setting up the prefix in $(tailsum_bound 300) s (log: $WINE_LOG_DIR/wineboot.log)" >&2
        return 1
    }
    if [ "$mode" = desktop ]; then
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f >/dev/null 2>&1
    fi
    timeout "$(tailsum_bound 120)" wineserver -w || {
        echo "Wine's processes did not settle within $(tailsum_bound 120) s after setting up the prefix" >&2
        return 1
    }
    # A server that outlives each program; started with its output elsewhere so it never holds
    # a caller's pipes open.
    wineserver -p >/dev/null 2>&1 </dev/null
    # The first program also starts Wine's services and desktop, which live on; started here,
    # they do not inherit, and hold open, the pipes of whoever runs the next program.
    timeout "$(tailsum_bound 120)" wine cmd /c exit >/dev/null 2>&1 </dev/null || {
        echo "Wine could not run its own cmd within $(tailsum_bound 120) s" >&2
        return 1
    }
}

wine_session_stop() {
    [ -n "${WINE_SESSION_DIR:-}" ] || return 0
    wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || true
    x_display_stop
    rm -rf "$WINE_SESSION_DIR"
    WINE_SESSION_DIR=
}
