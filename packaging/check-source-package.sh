#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package as a distribution's build daemon does and checks it: in a
# clean Debian 12 or 13 root (mmdebstrap's buildd variant with lintian and autopkgtest), the
# committed tree's orig tarball and debian/, apt-get build-dep, then dpkg-buildpackage -us -uc as
# a normal user with the network cut (loopback up), the tests run; a second build in another
# folder with the nocheck profile, whose .deb must be byte for byte the first's; lintian
# --pedantic on the .changes, failing on any error or warning; CPack's package made from the
# first build's tree and compared with it (compare-packages.sh); and the autopkgtests against the
# installed package (null virt server in the root). Needs root (mmdebstrap, chroot, unshare).
# The root, before build-dep, is kept as a tarball in /var/cache/tailsum keyed on the suite and
# the packages asked for, and the downloaded packages with .ci/fresh-machine's.
# Usage: check-source-package.sh [12|13]   (TAILSUM_AUTOPKGTEST=0 leaves the autopkgtests out)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/debian_root.sh
source scripts/version.sh
export LC_ALL=C

fail() {
    echo "check-source-package: FAIL: $*" >&2
    exit 1
}
say() { echo "check-source-package: $*"; }

[ "$(id -u)" -eq 0 ] || fail "must run as root (mmdebstrap, chroot and unshare)"
release=${1:-12}
since=
suite=$(debian_root_suite "$release") || {
    echo "check-source-package: no Debian release '$release' (12 or 13)" >&2
    exit 2
}
tailsum_install_missing mmdebstrap zstd

# debian/control's Build-Depends are deps.sh's lists: the build's, then the tests' as <!nocheck>.
control_depends() {
    sed -n '/^Build-Depends:/,/^[A-Z]/p' debian/control | sed '$d' | sed 's/^Build-Depends://' |
        tr ',' '\n' | sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//' | grep -v '^$' |
        grep -v '^debhelper-compat '
}
expected=$(printf '%s\n' "${TAILSUM_BUILD_DEPENDS[@]}"
    printf '%s <!nocheck>\n' "${TAILSUM_CHECK_DEPENDS[@]}" "${TAILSUM_RUN_DEPENDS[@]}")
[ "$(control_depends)" = "$expected" ] || {
    diff <(echo "$expected") <(control_depends) >&2 || true
    fail "debian/control's Build-Depends are not scripts/deps.sh's build, check and run lists (< deps.sh, > control)"
}
say "Build-Depends are scripts/deps.sh's lists"

upstream=$(tailsum_version_check .) || fail "the version is not the same in project(), NEWS and debian/changelog"
version=$(sed -nE '1s/^tailsum \(([^)]+)\).*/\1/p' debian/changelog)
[ -z "$(git status --porcelain -- debian)" ] || say "note: debian/ has uncommitted changes; the committed tree is built"

work=$(mktemp -d /var/tmp/tailsum-source.XXXXXX)
# What the run leaves for a reader: the logs, and the sources and package of the first build.
out=build/source-package/$release
rm -rf "$out"
mkdir -p "$out"
trap 'rm -rf --one-file-system "$work"' EXIT
cache=${TAILSUM_CACHE_DIR:-/var/cache/tailsum}
debs=$cache/fresh-machine-debs-$suite
mkdir -p "$debs"

# The root: build-essential (buildd), the tools that check the package, and passwd for the
# builder's account. Its tarball's name says what went into it.
include=(lintian autopkgtest passwd)
key=$(printf '%s\n' "$suite" buildd "${include[@]}" | sha256sum | cut -c1-16)
tarball=$cache/source-package-root-$suite-$key.tar.zst
start=$SECONDS
root=$work/root
debian_root_unpack "$root" "$tarball" "the build root of Debian $release" "$suite" buildd \
    "$work" "$debs" --include="$(IFS=, && echo "${include[*]}")"
say "unpacked the Debian $release root in $((SECONDS - start)) s"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The packages kept from earlier runs, so apt in the root downloads only what is new; what it
# installs is decided as in any clean root.
mkdir -p "$root/var/cache/apt/archives"
debian_root_link_debs "$debs" "$root/var/cache/apt/archives"
chroot "$root" useradd --create-home --shell /bin/bash builder

# The sources a maintainer uploads: the committed tree without debian/ as the orig tarball, and
# debian/ beside it.
git archive --format=tar --prefix="tailsum-$upstream/" HEAD . ':(exclude)debian' |
    gzip -n -9 >"$root/home/builder/tailsum_$upstream.orig.tar.gz"
for dir in a longer-folder-name; do
    mkdir -p "$root/home/builder/$dir"
    ln "$root/home/builder/tailsum_$upstream.orig.tar.gz" "$root/home/builder/$dir/"
    tar -xzf "$root/home/builder/$dir/tailsum_$upstream.orig.tar.gz" -C "$root/home/builder/$dir"
    git archive --format=tar HEAD debian | tar -xf - -C "$root/home/builder/$dir/tailsum-$upstream"
done
# Debian 12 takes the package as a backport would: its lintian knows the Standards-Version of
# its own release only, which the package then states.
if [ "$release" = 12 ]; then
    standards=$(python3 -c 'import json, sys
print(".".join(json.load(open(sys.argv[1]))["releases"][0]["version"].split(".")[:3]))' \
        "$root/usr/share/lintian/data/debian-policy/releases.json")
    for dir in a longer-folder-name; do
        src=$root/home/builder/$dir/tailsum-$upstream
        sed -i -E "s/^Standards-Version: .*/Standards-Version: $standards/" "$src/debian/control"
        {
            printf 'tailsum (%s~bpo12+1) bookworm-backports; urgency=medium\n\n' "$version"
            printf '  * Rebuild for bookworm-backports.\n\n'
            # A day after the entry it backports, so that two runs write the same.
            printf ' -- %s  %s\n\n' "$(sed -nE 's/^ -- (.*>)  .*/\1/p' debian/changelog | head -n 1)" \
                "$(date -u -R -d "@$(($(date -d "$(sed -nE 's/^ -- .*>  (.*)$/\1/p' debian/changelog |
                    head -n 1)" +%s) + 86400))")"
            cat "$src/debian/changelog"
        } >"$work/changelog" && cp "$work/changelog" "$src/debian/changelog"
    done
    version="$version~bpo12+1"
    # The backport's .changes lists the entries it brings, the backported one among them.
    since=-v0
fi
chroot "$root" chown -R builder: /home/builder

# Runs a command in the root, with /dev, /proc and /sys mounted in a private mount namespace.
# in_root [--offline] USER COMMAND...: --offline cuts the network, leaving loopback up.
in_root() {
    local net=()
    if [ "$1" = --offline ]; then
        net=(--net)
        shift
    fi
    local user=$1
    shift
    unshare --mount --propagation private "${net[@]}" -- bash -c '
        root=$1 user=$2 offline=$3
        shift 3
        [ "$offline" = no ] || ip link set lo up
        mount --rbind /dev "$root/dev"
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        exec chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
            HOME="$(chroot "$root" getent passwd "$user" | cut -d: -f6)" USER="$user" LOGNAME="$user" \
            SHELL=/bin/bash /usr/sbin/runuser -u "$user" -- "$@"
    ' in_root "$root" "$user" "$([ ${#net[@]} -gt 0 ] && echo yes || echo no)" "$@"
}

start=$SECONDS
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o APT::Install-Recommends=false)
tailsum_retry --what "apt-get update in the root" --permanent "$TAILSUM_APT_PERMANENT" -- \
    in_root root "${apt[@]}" update
tailsum_retry --what "apt-get build-dep" --permanent "$TAILSUM_APT_PERMANENT" -- \
    in_root root "${apt[@]}" -y build-dep "/home/builder/a/tailsum-$upstream" >"$out/build-dep.log"
say "apt-get build-dep on Debian $release in $((SECONDS - start)) s"
keep_debs() {
    local lock
    exec {lock}>"$debs/.lock"
    if flock -w 600 "$lock"; then
        debian_root_link_debs "$root/var/cache/apt/archives" "$debs"
    else
        say "could not keep the downloaded packages in $debs"
    fi
    exec {lock}>&-
}
keep_debs

jobs=$(($(nproc) < 6 ? $(nproc) : 6))
build() {
    local dir=$1 options=$2 start=$SECONDS
    in_root --offline builder bash -c "cd ~/$dir/tailsum-$upstream &&
        DEB_BUILD_OPTIONS='$options parallel=$jobs' dpkg-buildpackage -us -uc $since ${3:-}" \
        >"$out/build-$dir.log" 2>&1 || {
        grep -E -B2 -A12 '^(FAIL!|[0-9]+% tests passed)|Errors while running' "$out/build-$dir.log" | tail -n 80 >&2
        echo "the whole log: $out/build-$dir.log" >&2
        fail "dpkg-buildpackage in ~/$dir failed on Debian $release"
    }
    say "dpkg-buildpackage ${3:-} ($options) in ~/$dir on Debian $release, offline: $((SECONDS - start)) s"
}
build a ""
tests=$(grep -E '^[0-9]+% tests passed' "$out/build-a.log" || true)
[ -n "$tests" ] || fail "the build ran no tests: $(grep -E 'tests? (passed|failed)' "$out/build-a.log" | head -n 3)"
say "tests in the build: $tests"
build longer-folder-name nocheck --build-profiles=nocheck
arch=$(chroot "$root" dpkg --print-architecture)
deb=tailsum_${version}_$arch.deb
for dir in a longer-folder-name; do
    [ -f "$root/home/builder/$dir/$deb" ] || fail "the builder's $dir has no $deb"
done
cmp "$root/home/builder/a/$deb" "$root/home/builder/longer-folder-name/$deb" ||
    fail "the two builds' $deb differ"
say "both builds made the same $deb: $(sha256sum <"$root/home/builder/a/$deb" | cut -d' ' -f1)"
# CPack's package from the first build's own tree, with the same libraries, against the source
# package's.
in_root --offline builder bash -c "cd ~/a/tailsum-$upstream/obj-* && umask 022 && cpack -G DEB" \
    >"$out/cpack.log" 2>&1 || fail "cpack -G DEB in the first build's tree failed: $out/cpack.log"
cpack_deb=$(find "$root/home/builder/a/tailsum-$upstream"/obj-* -maxdepth 1 -name "tailsum_${upstream}_$arch.deb")
[ -n "$cpack_deb" ] || fail "cpack made no tailsum_${upstream}_$arch.deb: $out/cpack.log"
./packaging/compare-packages.sh "$cpack_deb" "$root/home/builder/a/$deb"
cp "$cpack_deb" "$out/cpack-$(basename "$cpack_deb")"
cp "$root/home/builder/a/"tailsum_* "$out/"
say "sources and package of Debian $release kept in $out/"

changes=tailsum_${version}_$arch.changes
in_root builder bash -c "cd ~/a && lintian --pedantic --display-info $changes" >"$work/lintian.log" 2>&1 || true
cp "$work/lintian.log" "$out/lintian.log"
sed 's/^/  lintian: /' "$work/lintian.log"
grep -qE '^[EW]: ' "$work/lintian.log" && fail "lintian finds errors or warnings on Debian $release"
say "lintian --pedantic: no error, no warning on Debian $release"

if [ "${TAILSUM_AUTOPKGTEST:-1}" != 0 ]; then
    start=$SECONDS
    status=0
    in_root root bash -c "cd /home/builder/a && autopkgtest --output-dir=/tmp/autopkgtest \
        --summary-file=/tmp/autopkgtest.summary $changes -- null" >"$out/autopkgtest.log" 2>&1 ||
        status=$?
    keep_debs
    cp "$root/tmp/autopkgtest.summary" "$out/autopkgtest.summary" 2>/dev/null || true
    sed 's/^/  autopkgtest: /' "$root/tmp/autopkgtest.summary" 2>/dev/null || true
    [ "$status" -eq 0 ] || {
        tail -n 60 "$out/autopkgtest.log" >&2
        fail "autopkgtest exited with $status on Debian $release"
    }
    say "autopkgtest on Debian $release passed in $((SECONDS - start)) s"
fi
say "all checks passed on Debian $release in $SECONDS s"
