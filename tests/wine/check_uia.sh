#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the program's UI Automation tree as a Windows screen reader does: the client built with
# the program (uia_client.exe) runs under Debian 13's Wine 10, whose UI Automation walks a Qt
# window's tree (Debian 12's Wine 8 does not), in a clean Debian 13 root with Xvfb. Both .exe
# files are the host's build; only Wine runs in the root. Needs root (mmdebstrap, chroot,
# unshare). The root is kept as a tarball in /var/cache/tailsum keyed on the suite and its
# packages, its downloads with .ci/fresh-machine's.
# Usage: check_uia.sh <tailsum.exe> <uia_client.exe> <output folder>
set -euo pipefail
program=$(realpath "$1")
client=$(realpath "$2")
out=$(mkdir -p "$3" && realpath "$3")
here=$(dirname "$(realpath "$0")")
repo=$(realpath "$here/../..")
source "$repo/scripts/deps.sh"
source "$repo/scripts/debian_root.sh"
export LC_ALL=C

say() { echo "uia: $*"; }
[ "$(id -u)" -eq 0 ] || { echo "uia: FAIL: must run as root (mmdebstrap, chroot, unshare)" >&2; exit 1; }
tailsum_install_missing mmdebstrap zstd

suite=$(debian_root_suite 13)
# Wine and an X server, nothing else: the test's own scripts are copied in.
include=(wine wine64 fonts-wine xvfb)
key=$(printf '%s\n' "$suite" apt "${include[@]}" | sha256sum | cut -c1-16)
cache=${TAILSUM_CACHE_DIR:-/var/cache/tailsum}
tarball=$cache/wine-root-$suite-$key.tar.zst
debs=$cache/fresh-machine-debs-$suite
mkdir -p "$debs"
work=$(mktemp -d /var/tmp/tailsum-uia.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT

start=$SECONDS
root=$work/root
debian_root_unpack "$root" "$tarball" "the Wine root of Debian 13" "$suite" apt "$work" "$debs" \
    --include="$(IFS=, && echo "${include[*]}")" --aptopt='APT::Install-Recommends "false"'
say "unpacked the Wine root in $((SECONDS - start)) s"

mkdir -p "$root/opt/uia/tests/wine" "$root/opt/uia/scripts" "$root/opt/uia/out"
cp "$here/wine_session.sh" "$here/uia_session.sh" "$root/opt/uia/tests/wine/"
cp "$repo/scripts/x_display.sh" "$repo/scripts/bounds.sh" "$root/opt/uia/scripts/"
cp "$program" "$client" "$root/opt/uia/"

start=$SECONDS
status=0
unshare --mount --propagation private -- bash -c '
    root=$1
    shift
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
        ${TAILSUM_TIMEOUT_SCALE:+TAILSUM_TIMEOUT_SCALE="$TAILSUM_TIMEOUT_SCALE"} "$@"
' uia "$root" bash /opt/uia/tests/wine/uia_session.sh /opt/uia/"$(basename "$program")" \
    /opt/uia/"$(basename "$client")" /opt/uia/out || status=$?
cp -r "$root/opt/uia/out/." "$out/"
say "the client under Wine in the root: exit $status after $((SECONDS - start)) s (logs in $out)"
exit "$status"
