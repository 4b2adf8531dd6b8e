#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured build folder and checks what it holds, then
# installs the program into a staging folder and checks that both it and the packaged binary
# open their window on a private Xvfb.
# Usage: check-package.sh <build dir>
set -euo pipefail

fail() {
    echo "check-package: FAIL: $*" >&2
    exit 1
}
ok() { echo "check-package: ok   $*"; }

for tool in desktop-file-validate cpack dpkg-deb dpkg-shlibdeps file apt-get Xvfb xdotool xprop \
    xxd dbus-run-session; do
    command -v "$tool" >/dev/null || fail "missing $tool"
done
# A private session bus, so Qt does not autolaunch one that outlives the run.
if [ -z "${TAILSUM_CHECK_BUS:-}" ]; then
    TAILSUM_CHECK_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

build=$(realpath "${1:?usage: check-package.sh <build dir>}")
here=$(dirname "$(realpath "$0")")
app_id=io.github.tailsum.tailsum
caption="На место минимального массива записать сумму последних N элементов."
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake (is packaging/ added?)"

source "$here/../scripts/x_display.sh"
work=$(mktemp -d)
app=
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    x_display_stop
    rm -rf "$work"
}
trap cleanup EXIT

desktop-file-validate "$here/$app_id.desktop" || fail "desktop-file-validate rejects $app_id.desktop"
ok "desktop entry validates"

cmake --build "$build" -j "$(nproc)" >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    fail "the build failed"
}
# CMake's DEB generator gives the .deb's own members the modes the umask gives its temporary files.
(cd "$build" && umask 022 && cpack -G DEB) >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
}
version=$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "([^"]+)"\)$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb="$build/tailsum_${version}_${arch}.deb"
if [ -z "$version" ] || [ ! -f "$deb" ]; then
    fail "cpack made no $deb"
fi
ok "built $(basename "$deb")"

# Contents: the program, the entry, the metainfo, the icons, the manual pages, the copyright and
# changelog, and nothing from elsewhere in the tree.
dpkg-deb -c "$deb" | awk '{ print $1, $6 }' >"$work/contents" || fail "dpkg-deb -c cannot read $deb"
expected=(./usr/bin/tailsum "./usr/share/applications/$app_id.desktop"
    "./usr/share/metainfo/$app_id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    ./usr/share/man/man1/tailsum.1.gz ./usr/share/man/ru/man1/tailsum.1.gz
    ./usr/share/doc/tailsum/copyright ./usr/share/doc/tailsum/changelog.gz)
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
awk '$1 !~ /^d/ { print $2 }' "$work/contents" >"$work/files"
for path in "${expected[@]}"; do
    grep -qxF -- "$path" "$work/files" || fail "the package lacks the file $path"
done
grep -qxF -- '-rwxr-xr-x ./usr/bin/tailsum' "$work/contents" || fail "./usr/bin/tailsum is not executable"
stray=$(grep -vxF -f <(printf '%s\n' "${expected[@]}") "$work/files" || true)
[ -z "$stray" ] || fail "the package holds files it should not: $stray"
ok "contents: ${#expected[@]} files, as expected"
# Whatever the umask of the build, directories are 0755 (lintian: non-standard-dir-perm).
odd_dirs=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print $1, $2 }' "$work/contents")
[ -z "$odd_dirs" ] || fail "the package has directories that are not 0755: $odd_dirs"
ok "directories are all 0755"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tailsum ] || fail "Package is '$(field Package)', not tailsum"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
# Debian 13 renamed the libraries built with 64-bit time_t: libqt6core6 is libqt6core6t64 there.
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-base-abi fonts-urw-base35 fonts-liberation2 \
    qt6-translations-l10n; do
    suffix=
    [[ $package != lib* ]] || suffix='(t64)?'
    grep -qE "(^|, )$package$suffix( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
ok "Depends: $depends"
recommends=$(field Recommends)
# Qt's Wayland platform, and the package that holds Qt's SVG icon engine on this release: its own
# qt6-svg-plugins where the archive has one, Qt's SVG library before that.
svg_plugins=libqt6svg6
if apt-cache show --no-all-versions qt6-svg-plugins >/dev/null 2>&1; then
    svg_plugins=qt6-svg-plugins
fi
[ "$recommends" = "qt6-wayland, $svg_plugins" ] ||
    fail "Recommends is '$recommends', not 'qt6-wayland, $svg_plugins'"
# apt leaves out a recommended package it does not know without a word.
for package in ${recommends//,/ }; do
    apt-cache show --no-all-versions "$package" >/dev/null 2>&1 ||
        fail "Recommends names $package, which apt does not know"
done
ok "Recommends: $recommends"
# A misspelt or missing package name shows up as an unmet dependency.
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get cannot resolve the package's dependencies"
}
ok "apt-get resolves the dependencies"

dpkg-deb -x "$deb" "$work/deb" || fail "dpkg-deb -x cannot unpack $deb"
desktop-file-validate "$work/deb/usr/share/applications/$app_id.desktop" \
    || fail "the packaged desktop entry does not validate"
# A search path in the binary would make the loader look beside /usr/bin for libraries.
if readelf -d "$work/deb/usr/bin/tailsum" | grep -qE 'RPATH|RUNPATH'; then
    fail "the packaged binary carries a library search path"
fi
ok "the packaged binary has no library search path"

# Hardening as dpkg-buildflags gives it on amd64 with hardening=+all. The linked binary shows
# PIE, RELRO, immediate binding and the stack protector; the rest leaves no mark it can be checked
# by (stack clash probes only in frames over a page; glibc fortifies only calls whose object size
# the compiler knows; the CET note only where the C library's start files carry it too), so every
# compile line is checked for them instead.
program="$work/deb/usr/bin/tailsum"
header=$(readelf -h "$program") dynamic=$(readelf -d "$program") segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")
grep -qE 'Type:[[:space:]]+DYN' <<<"$header" || fail "the packaged binary is not position-independent"
grep -qE 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "the packaged binary is not marked PIE"
grep -q GNU_RELRO <<<"$segments" || fail "the packaged binary has no RELRO segment"
grep -qE '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' <<<"$dynamic" ||
    fail "the packaged binary binds lazily (no -z now)"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the packaged binary has no stack protector"
hardening=(-fstack-protector-strong -Wformat -Werror=format-security -fstack-clash-protection)
# A compiler that fortifies by default (Ubuntu's) puts no -D_FORTIFY_SOURCE on the line.
grep -qE '^TAILSUM_COMPILER_LEAVES_FORTIFY_UNSET:INTERNAL=1$' "$build/CMakeCache.txt" &&
    hardening+=(-D_FORTIFY_SOURCE=)
case $arch in amd64 | i386) hardening+=(-fcf-protection) ;; esac
[ -f "$build/compile_commands.json" ] || fail "$build has no compile_commands.json"
python3 - "$build/compile_commands.json" "${hardening[@]}" <<'PYTHON' || fail "compile lines lack hardening flags"
import json, shlex, sys
missing = {}
for entry in json.load(open(sys.argv[1])):
    args = entry.get("arguments") or shlex.split(entry["command"])
    for flag in sys.argv[2:]:
        if not any(a == flag or (flag.endswith("=") and a.startswith(flag)) for a in args):
            missing.setdefault(flag, []).append(entry["file"])
for flag, files in missing.items():
    print(f"check-package: {flag} missing from {len(files)} compile lines, e.g. {files[0]}", file=sys.stderr)
sys.exit(1 if missing else 0)
PYTHON
start_files=$(${CXX:-c++} -print-file-name=Scrt1.o 2>/dev/null || true)
if [ -f "$start_files" ] && grep -q 'x86 feature: IBT, SHSTK' <<<"$(readelf -n "$start_files")"; then
    grep -q 'x86 feature: IBT, SHSTK' <<<"$(readelf -n "$program")" ||
        fail "the packaged binary lacks the IBT and shadow stack marks its start files have"
fi
ok "hardened: PIE, RELRO, -z now, stack protector; every compile line has ${hardening[*]}"
if command -v hardening-check >/dev/null; then
    hardening-check "$program" | sed 's/^/check-package: hardening-check: /' || true
fi
if command -v identify >/dev/null; then
    for png in "$work"/deb/usr/share/icons/hicolor/*x*/apps/"$app_id".png; do
        [ -e "$png" ] || continue
        size=$(basename "$(dirname "$(dirname "$png")")")
        [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "$png is not $size"
    done
fi

stage="$work/stage"
cmake --install "$build" --prefix "$stage" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
[ -x "$stage/bin/tailsum" ] || fail "cmake --install put no bin/tailsum in $stage"
[ -f "$stage/share/applications/$app_id.desktop" ] || fail "cmake --install put no desktop entry"
# The copyright file and changelog are the Debian package's; distributions write their own.
for doc in copyright changelog.gz; do
    [ ! -e "$stage/share/doc/tailsum/$doc" ] || fail "cmake --install put the package's $doc in"
done
ok "installed into a staging prefix, without the package's own documents"

x_display_start "$work" || fail "no X display to start the program on"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The window is found by the program's pid: a search by the Cyrillic title depends on the locale.
net_wm_name() {
    xprop -id "$1" -notype -f _NET_WM_NAME 8x ' $0+' _NET_WM_NAME 2>/dev/null \
        | cut -d' ' -f2- | tr -d ', ' | sed 's/0x//g' | xxd -r -p
}
for program in "$stage/bin/tailsum" "$work/deb/usr/bin/tailsum"; do
    "$program" >"$work/program.log" 2>&1 &
    app=$!
    window=
    deadline=$((SECONDS + 20))
    while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$app" 2>/dev/null; do
        window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] || sleep 0.1
    done
    [ -n "$window" ] || {
        cat "$work/program.log" >&2
        kill -0 "$app" 2>/dev/null || fail "$program exited before it mapped a window"
        fail "waited 20 s for $program (pid $app) to map a window; it mapped none"
    }
    title=$(net_wm_name "$window")
    [ "$title" = "$caption" ] || fail "$program's window is titled '$title', not '$caption'"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
    ok "$program shows its window"
done
echo "check-package: all checks passed"
