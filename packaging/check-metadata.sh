#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as distributions and software centres read it: lintian --pedantic on
# the .deb, appstreamcli on its metainfo and on the unpacked tree, and that the desktop entry,
# metainfo, icon and program agree on one name. Fails on any error or warning. It checks the
# package that check-package.sh or scripts/package.sh made in the build folder.
# Usage: check-metadata.sh <build dir>
set -euo pipefail
# lintian and man read the UTF-8 manual pages and changelog whatever the caller's locale is.
export LC_ALL=C.UTF-8

fail() {
    echo "check-metadata: FAIL: $*" >&2
    exit 1
}
ok() { echo "check-metadata: ok   $*"; }

for tool in lintian appstreamcli dpkg-deb; do
    command -v "$tool" >/dev/null || fail "missing $tool"
done

build=$(realpath "${1:?usage: check-metadata.sh <build dir>}")
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake (is packaging/ added?)"
app_id=io.github.tailsum.tailsum

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "([^"]+)"\)$/\1/p' "$build/CPackConfig.cmake")
deb="$build/tailsum_${version}_$(dpkg --print-architecture).deb"
if [ -z "$version" ] || [ ! -f "$deb" ]; then
    fail "there is no $deb: make it first with packaging/check-package.sh or scripts/package.sh"
fi
[ ! "$build/app/tailsum" -nt "$deb" ] || fail "$deb is older than the program built beside it"

# Errors and warnings fail. Informational and pedantic tags are shown; none is left today, so the
# package ships no lintian overrides.
status=0
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 \
    || status=$?
sed 's/^/lintian: /' "$work/lintian.log"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings on $(basename "$deb")"
if grep -qE '^[EW]: ' "$work/lintian.log"; then
    fail "lintian reports errors or warnings on $(basename "$deb")"
fi
ok "lintian --pedantic: $(grep -cE '^[IPX]: ' "$work/lintian.log" || true) informational tags"

dpkg-deb -x "$deb" "$work/deb" || fail "dpkg-deb -x cannot unpack $deb"
root="$work/deb/usr/share"
metainfo="$root/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "the package has no $app_id.metainfo.xml"
appstream() {
    local status=0
    appstreamcli "$@" >"$work/appstream.log" 2>&1 || status=$?
    sed 's/^/appstreamcli: /' "$work/appstream.log"
    [ "$status" -eq 0 ] && ! grep -qE '^ *[EW]: ' "$work/appstream.log"
}
appstream validate --pedantic --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
ok "appstreamcli validate --pedantic --no-net"
appstream validate-tree --pedantic --no-net "$work/deb" \
    || fail "appstreamcli rejects the installed tree"
ok "appstreamcli validate-tree --pedantic --no-net"

# One name for the desktop entry, the metainfo's id and launchable, and the icon.
entry="$root/applications/$app_id.desktop"
[ -f "$entry" ] || fail "the package has no $app_id.desktop"
grep -qxF "  <id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qxF "  <launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
grep -qxF "Icon=$app_id" "$entry" || fail "the desktop entry's icon is not $app_id"
[ -f "$root/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no icon named $app_id"
grep -qxF "Exec=tailsum" "$entry" || fail "the desktop entry does not start tailsum"
grep -qxF "    <binary>tailsum</binary>" "$metainfo" || fail "the metainfo provides no tailsum"
grep -qF "<release version=\"$version\" " "$metainfo" \
    || fail "the metainfo's release is not the package's version $version"
ok "desktop entry, metainfo and icon are all $app_id, release $version"
# Build-Depends, as a distribution copies them from the build and test lists, hold no essential
# package and none of build-essential's (lintian: build-depends-on-essential-package-without-
# using-version, build-depends-on-build-essential).
here=$(dirname "$(realpath "$0")")
source "$here/../scripts/deps.sh"
build_essential=$(apt-cache depends build-essential | sed -nE 's/^ *\|?(Pre)?Depends: ([^ <]+).*/\2/p')
for package in "${TAILSUM_BUILD_DEPENDS[@]}" "${TAILSUM_TEST_DEPENDS[@]}"; do
    if apt-cache show --no-all-versions "$package" 2>/dev/null | grep -qx 'Essential: yes'; then
        fail "$package is essential: Build-Depends leave it out"
    fi
    if [ "$package" = build-essential ] || grep -qxF "$package" <<<"$build_essential"; then
        fail "$package is in build-essential: Build-Depends leave it out"
    fi
done
ok "build and test lists: $((${#TAILSUM_BUILD_DEPENDS[@]} + ${#TAILSUM_TEST_DEPENDS[@]})) packages, none essential or build-essential"
echo "check-metadata: all checks passed"
