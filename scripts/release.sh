#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a release of the committed tree into build/release-VERSION/. It checks that NEWS and
# debian/changelog name project()'s version (scripts/version.sh), then builds from a clean clone
# of HEAD:
#   the source package: tailsum_VERSION.orig.tar.gz (git archive of the tree without debian/),
#     the .debian.tar.xz and .dsc for Debian 13, and the Debian 12 backport's (~bpo12+1);
#   the .deb for Debian 13 and for Debian 12, each built from that source package in a clean
#     root by packaging/check-source-package.sh, with all its checks (offline, the tests, two
#     builds the same, lintian --pedantic, autopkgtest);
#   tailsum.exe (as tailsum-VERSION-windows-x86_64.exe), its installer and its zip
#     (scripts/windows.sh build);
#   the page's zip (scripts/web.sh build);
# and SHA256SUMS over them. Every file is the same from run to run: a run of the commit the
# previous run was of fails when its SHA256SUMS differs. Logs go to build/release-logs/.
# Needs root (the Debian roots); the caches are those of the scripts it runs (TAILSUM_CACHE_DIR).
# Usage: scripts/release.sh [all|check]   check: only the version agreement; prints the version
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/version.sh
export LC_ALL=C

fail() {
    echo "release: FAIL: $*" >&2
    exit 1
}
say() { echo "release: $*"; }

mode=${1:-all}
case "$mode" in
check)
    tailsum_version_check || fail "the version is not the same in project(), NEWS and debian/changelog"
    exit 0
    ;;
all) ;;
*)
    echo "usage: $0 [all|check]" >&2
    exit 2
    ;;
esac
[ "$(id -u)" -eq 0 ] || fail "must run as root (the source package is built in clean Debian roots)"

commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    say "note: uncommitted changes are left out; the release is of the commit $commit"
work=$(mktemp -d /var/tmp/tailsum-release.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
clone=$work/tailsum
git clone --quiet --no-hardlinks --no-checkout "$PWD" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
version=$(tailsum_version_check "$clone") ||
    fail "the commit's version is not the same in project(), NEWS and debian/changelog"
say "tailsum $version from the commit $commit, cloned into $clone"

logs=$PWD/build/release-logs
mkdir -p "$logs"
# part NAME LOG COMMAND...: runs COMMAND in the clone, its output in LOG, and says how long.
part() {
    local name=$1 log=$logs/$2 start=$SECONDS
    shift 2
    (cd "$clone" && "$@") >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        # The clone goes with the run: its build logs are kept beside this one first.
        rm -rf "$logs/clone-build" && mkdir -p "$logs/clone-build"
        for kept in source-package windows/wine; do
            [ ! -d "$clone/build/$kept" ] || cp -r "$clone/build/$kept" "$logs/clone-build/"
        done
        fail "$name failed; the whole log: $log, the build's own logs in $logs/clone-build"
    }
    say "$name: $((SECONDS - start)) s"
}
start=$SECONDS
part "the source package on Debian 12" source-package-12.log ./packaging/check-source-package.sh 12
part "the source package on Debian 13" source-package-13.log ./packaging/check-source-package.sh 13
part "tailsum.exe, its installer and zip" windows.log ./scripts/windows.sh build
part "the page's zip" web.log ./scripts/web.sh build

arch=$(dpkg --print-architecture)
debian12=build/source-package/12 debian13=build/source-package/13
bpo=$(sed -nE '1s/^tailsum \(([^)]+)\).*/\1/p' "$clone/debian/changelog")~bpo12+1
unstable=${bpo%~bpo12+1}
orig=tailsum_$version.orig.tar.gz
cmp -s "$clone/$debian12/$orig" "$clone/$debian13/$orig" ||
    fail "the Debian 12 and 13 builds were given different $orig"
files=(
    "$debian13/$orig"
    "$debian13/tailsum_$unstable.debian.tar.xz"
    "$debian13/tailsum_$unstable.dsc"
    "$debian13/tailsum_${unstable}_$arch.deb"
    "$debian12/tailsum_$bpo.debian.tar.xz"
    "$debian12/tailsum_$bpo.dsc"
    "$debian12/tailsum_${bpo}_$arch.deb"
    "build/windows/tailsum-$version-setup.exe"
    "build/windows/tailsum-$version-windows-x86_64.zip"
    "build/web-build/tailsum-$version-web.zip"
)
out=build/release-$version
previous=
if [ -f "$out/SHA256SUMS" ] && [ "$(cat "$logs/commit" 2>/dev/null)" = "$commit" ]; then
    previous=$(cat "$out/SHA256SUMS")
fi
rm -rf "$out"
mkdir -p "$out"
for file in "${files[@]}"; do
    [ -f "$clone/$file" ] || fail "the build made no $file"
    cp "$clone/$file" "$out/"
done
cp "$clone/build/windows/tailsum.exe" "$out/tailsum-$version-windows-x86_64.exe"
(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "$commit" >"$logs/commit"
say "tailsum $version in $out/ ($((SECONDS - start)) s):"
sed 's/^/  /' "$out/SHA256SUMS"
if [ -n "$previous" ]; then
    if [ "$previous" = "$(cat "$out/SHA256SUMS")" ]; then
        say "the same bytes as the previous run of this commit"
    else
        diff <(echo "$previous") "$out/SHA256SUMS" >&2 || true
        fail "the files differ from the previous run of this commit (< that run, > this one)"
    fi
fi
