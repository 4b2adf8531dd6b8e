#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the setup silently into a fresh Wine prefix, for all users and then for the current
# user: checks the files, the Start-menu shortcut and the entry in the list of programs, starts
# the installed program, uninstalls it, and checks that nothing of it is left behind.
# Usage: check_installer.sh <tailsum-*-setup.exe> <output folder>
set -euo pipefail
setup=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
# xdotool reads window names through the locale: it must be a UTF-8 one.
export LC_ALL=C.UTF-8

CAPTION="На место минимального массива записать сумму последних N элементов."
KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\tailsum'
failures=0
fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}

wine_session_start "$out"
drive_c=$WINEPREFIX/drive_c
user_dir=$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)

# Everything of the program's: files anywhere on the drive, and registry entries.
leftovers() {
    find "$drive_c" -iname '*tailsum*' -print
    for hive in HKLM HKCU; do
        wine reg query "$hive\\$KEY" >/dev/null 2>&1 && echo "$hive\\$KEY"
    done
    return 0
}

# mode  command-line switch  hive  install folder  Start-menu folder
modes=(
    "all-users /AllUsers HKLM $drive_c/Program Files/tailsum|$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    "current-user /CurrentUser HKCU $user_dir/AppData/Local/Programs/tailsum|$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
)
for entry in "${modes[@]}"; do
    read -r mode switch hive paths <<<"$entry"
    install_dir=${paths%%|*}
    menu_dir=${paths#*|}
    echo "== installer, $mode"
    before=$(leftovers)
    [ -z "$before" ] || fail "$mode: found before installing: $before"
    timeout 120 wine "$setup" /S "$switch" >"$out/setup-$mode.log" 2>&1 ||
        fail "$mode: silent setup did not finish in 120s or failed (log: $out/setup-$mode.log)"
    for file in tailsum.exe uninstall.exe LICENSE.txt; do
        [ -f "$install_dir/$file" ] || fail "$mode: $install_dir/$file not installed"
    done
    [ -f "$menu_dir/tailsum.lnk" ] || fail "$mode: no Start-menu shortcut in $menu_dir"
    name=$(wine reg query "$hive\\$KEY" /v DisplayName 2>/dev/null | tr -d '\r' |
        awk '/DisplayName/ { print $3 }' || true)
    [ "$name" = tailsum ] || fail "$mode: no entry named tailsum in $hive\\$KEY"
    uninstall=$(wine reg query "$hive\\$KEY" /v UninstallString 2>/dev/null | tr -d '\r' |
        sed -n 's/.*REG_SZ *//p' || true)
    [ -n "$uninstall" ] || fail "$mode: no UninstallString in $hive\\$KEY"

    if [ -f "$install_dir/tailsum.exe" ]; then
        wine "$install_dir/tailsum.exe" >"$out/installed-$mode.log" 2>&1 &
        app=$!
        if wait_for "the installed program's window ($mode)" 60 \
            sh -c "xdotool search --onlyvisible --name '^$CAPTION\$' | grep -q ."; then
            sleep 1
            import -window root "$out/installed-$mode.png"
            window=$(xdotool search --onlyvisible --name "^$CAPTION\$" | head -n 1)
            xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
            xdotool key alt+F4
            wait_for "the installed program to exit ($mode)" 30 sh -c "! kill -0 $app" ||
                fail "$mode: installed program still running after its window was closed"
        else
            import -window root "$out/installed-$mode-missing.png" || true
            fail "$mode: the installed program showed no window (screen: $out/installed-$mode-missing.png)"
            kill "$app" 2>/dev/null || true
        fi
    fi

    # The uninstaller copies itself away and returns at once: wait for its work to show.
    timeout 120 wine "$install_dir/uninstall.exe" /S "$switch" >"$out/uninstall-$mode.log" 2>&1 ||
        fail "$mode: uninstaller failed (log: $out/uninstall-$mode.log)"
    wait_for "the uninstaller to remove $install_dir ($mode)" 60 test ! -e "$install_dir" ||
        fail "$mode: $install_dir still there after uninstalling"
    left=$(leftovers)
    [ -z "$left" ] || fail "$mode: left behind after uninstalling: $left"
    [ "$failures" -ne 0 ] || echo "ok   $mode: installed, started, uninstalled without a trace"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed; logs and screenshots in $out" >&2; exit 1; }
echo "installer under Wine: all checks passed"
