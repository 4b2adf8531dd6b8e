#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the setup silently into a fresh Wine prefix, for all users and for the current user,
# each into the mode's own folder and into folders /D= names (with a space, in Cyrillic, inside
# a folder that holds a file): checks the files, the Start-menu shortcut and the entry in the
# list of programs, starts the installed program, uninstalls it, and checks that nothing of it
# is left behind, neither the folders the install made nor a trace elsewhere, and that a folder
# there before keeps what it held.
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

# The Unix path of a folder on drive C:.
unix_path() {
    local win=${1#[Cc]:\\}
    printf '%s/%s\n' "$drive_c" "${win//\\//}"
}

# name | switch | hive | /D= folder ("-": the mode's own) | the outermost folder the install
# makes ("-": only the install folder) | a folder there before, with a file in it ("-": none)
installs=(
    "all-users|/AllUsers|HKLM|-|-|-"
    "current-user|/CurrentUser|HKCU|-|-|-"
    "all-users, /D= with a space|/AllUsers|HKLM|C:\\Custom Dir\\ts|C:\\Custom Dir|-"
    "current-user, /D= with a space|/CurrentUser|HKCU|C:\\Custom Dir\\ts|C:\\Custom Dir|-"
    "no mode switch, /D=|-|HKLM|C:\\Custom Dir\\ts|C:\\Custom Dir|-"
    "all-users, Cyrillic /D=|/AllUsers|HKLM|C:\\Программы\\Сумма хвоста\\ts|C:\\Программы|-"
    "current-user, Cyrillic /D=|/CurrentUser|HKCU|C:\\Программы\\Сумма хвоста\\ts|C:\\Программы|-"
    "all-users, /D= in a folder that holds a file|/AllUsers|HKLM|C:\\Kept\\New folder\\ts|C:\\Kept\\New folder|C:\\Kept"
    "current-user, /D= in a folder that holds a file|/CurrentUser|HKCU|C:\\Есть\\Новая\\ts|C:\\Есть\\Новая|C:\\Есть"
)
# The setup where cmd finds it by a plain path: /D= takes the rest of the command line as it
# is, spaces and all, so only cmd can hand it over unquoted.
cp "$setup" "$drive_c/setup-under-test.exe"
for entry in "${installs[@]}"; do
    IFS='|' read -r mode switch hive folder made kept <<<"$entry"
    [ "$switch" != - ] || switch=
    if [ "$hive" = HKLM ]; then
        install_dir="$drive_c/Program Files/tailsum"
        menu_dir="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    else
        install_dir="$user_dir/AppData/Local/Programs/tailsum"
        menu_dir="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    fi
    command="C:\\setup-under-test.exe /S${switch:+ $switch}"
    if [ "$folder" != - ]; then
        install_dir=$(unix_path "$folder")
        command+=" /D=$folder"
    fi
    made_dir=$install_dir
    [ "$made" = - ] || made_dir=$(unix_path "$made")
    kept_dir=
    if [ "$kept" != - ]; then
        kept_dir=$(unix_path "$kept")
        mkdir -p "$kept_dir"
        echo "there before the install" >"$kept_dir/note.txt"
    fi
    log=${mode//[^A-Za-z0-9-]/_}
    echo "== installer, $mode: $command"
    before=$(leftovers)
    [ -z "$before" ] || fail "$mode: found before installing: $before"
    timeout "$(tailsum_bound 120)" wine cmd /c "$command" >"$out/setup-$log.log" 2>&1 ||
        fail "$mode: silent setup did not finish in $(tailsum_bound 120) s or failed" \
            "(log: $out/setup-$log.log)"
    wait_for "the entry in the list of programs ($mode)" 60 \
        wine reg query "$hive\\$KEY" /v UninstallString ||
        fail "$mode: no entry in $hive\\$KEY"
    for file in tailsum.exe uninstall.exe LICENSE.txt; do
        [ -f "$install_dir/$file" ] || fail "$mode: $install_dir/$file not installed"
    done
    [ -f "$menu_dir/tailsum.lnk" ] || fail "$mode: no Start-menu shortcut in $menu_dir"
    name=$(wine reg query "$hive\\$KEY" /v DisplayName 2>/dev/null | tr -d '\r' |
        awk '/DisplayName/ { print $3 }' || true)
    [ "$name" = tailsum ] || fail "$mode: no entry named tailsum in $hive\\$KEY"

    if [ -f "$install_dir/tailsum.exe" ]; then
        wine "$install_dir/tailsum.exe" >"$out/installed-$log.log" 2>&1 &
        app=$!
        if wait_for "the installed program's window ($mode)" 60 \
            sh -c "xdotool search --onlyvisible --name '^$CAPTION\$' | grep -q ."; then
            sleep 1
            import -window root "$out/installed-$log.png"
            window=$(xdotool search --onlyvisible --name "^$CAPTION\$" | head -n 1)
            xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
            xdotool key alt+F4
            wait_for "the installed program to exit ($mode)" 30 sh -c "! kill -0 $app" ||
                fail "$mode: installed program still running after its window was closed"
        else
            import -window root "$out/installed-$log-missing.png" || true
            fail "$mode: the installed program showed no window (screen: $out/installed-$log-missing.png)"
            kill "$app" 2>/dev/null || true
        fi
    fi

    # The uninstaller copies itself away and returns at once: wait for its work to show.
    timeout "$(tailsum_bound 120)" wine "$install_dir/uninstall.exe" /S ${switch:+"$switch"} \
        >"$out/uninstall-$log.log" 2>&1 ||
        fail "$mode: uninstaller failed (log: $out/uninstall-$log.log)"
    wait_for "the uninstaller to remove $made_dir ($mode)" 60 test ! -e "$made_dir" ||
        fail "$mode: $made_dir still there after uninstalling"
    if [ -n "$kept_dir" ]; then
        [ -f "$kept_dir/note.txt" ] || fail "$mode: $kept_dir/note.txt, there before, is gone"
        rm -rf "$kept_dir"
    fi
    left=$(leftovers)
    [ -z "$left" ] || fail "$mode: left behind after uninstalling: $left"
    [ "$failures" -ne 0 ] || echo "ok   $mode: installed, started, uninstalled without a trace"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed; logs and screenshots in $out" >&2; exit 1; }
echo "installer under Wine: all checks passed"
