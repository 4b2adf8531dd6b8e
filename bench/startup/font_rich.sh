#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as on a desktop full of fonts, without installing any: Noto's large sets
# (fonts-noto-core, fonts-noto-extra, fonts-noto-ui-extra, which LibreOffice, KDE and GNOME bring)
# are downloaded once, unpacked into a cache folder and added to the machine's own fontconfig
# setup through a private FONTCONFIG_FILE, so other programs on the machine see no change.
# Usage: font_rich.sh <command> [args...]
#   e.g. font_rich.sh bench/startup/startup.sh build/release
# The fonts live in TAILSUM_CACHE_DIR (default /var/cache/tailsum)/font-rich-<versions>.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: font_rich.sh <command> [args...]" >&2; exit 2; }
export LC_ALL=C
source "$(dirname "$(realpath "$0")")/../../scripts/deps.sh"
tailsum_install_missing fontconfig

packages=(fonts-noto-core fonts-noto-extra fonts-noto-ui-extra)
versions=$(apt-cache policy "${packages[@]}" | awk '/Candidate:/ { print $2 }' | paste -sd_)
if [ -z "$versions" ] || [[ $versions == *"(none)"* ]]; then
    echo "font_rich.sh: apt knows no candidate for ${packages[*]}" >&2
    exit 1
fi
cache=${TAILSUM_CACHE_DIR:-/var/cache/tailsum}/font-rich-$(tr -c 'A-Za-z0-9._\n' '_' <<<"$versions")

if [ ! -f "$cache/.complete" ]; then
    mkdir -p "$cache"
    tailsum_cache_lock lock "$cache/.lock" "the fonts of $versions" 600 || exit 1
    if [ ! -f "$cache/.complete" ]; then
        rm -rf "$cache/debs" "$cache/root" "$cache/fc-cache"
        mkdir -p "$cache/debs" "$cache/root" "$cache/fc-cache"
        (cd "$cache/debs" && tailsum_retry --what "apt-get download ${packages[*]}" \
            --permanent "$TAILSUM_APT_PERMANENT" -- \
            apt-get -qq -o "APT::Sandbox::User=$(id -un)" "${TAILSUM_APT_NETWORK[@]}" download "${packages[@]}")
        for deb in "$cache"/debs/*.deb; do
            dpkg-deb -x "$deb" "$cache/root"
        done
        rm -rf "$cache/debs"
        # The machine's own setup and the extra folder; its cache is written first into a
        # folder of its own, so the system's caches stay as they are.
        cat >"$cache/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$cache/fc-cache</cachedir>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <dir>$cache/root/usr/share/fonts</dir>
</fontconfig>
EOF
        FONTCONFIG_FILE=$cache/fonts.conf fc-cache "$cache/root/usr/share/fonts"
        touch "$cache/.complete"
    fi
    tailsum_cache_unlock "$lock" "$cache/.lock"
fi

export FONTCONFIG_FILE=$cache/fonts.conf
echo "font-rich run: $(fc-list | wc -l) font faces (FONTCONFIG_FILE=$FONTCONFIG_FILE)" >&2
exec "$@"
