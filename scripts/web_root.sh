# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # static_qt_cache_dir and the apt helpers: static_qt.sh
# Sourced by web.sh after static_qt.sh: the Debian 13 root the page is built in, so the page gets
# Debian 13's emscripten and Qt while the machine itself stays as it is.
#
#   web_root            makes sure the cached root exists; prints its folder
#   in_web_root DIR...  runs a command inside root DIR, with the project and the cache folder at
#                       the same paths as outside, so the build's paths are the same both sides
#
# The root is made with mmdebstrap from the archive the machine's apt uses (apt_archive), cached
# under TAILSUM_CACHE_DIR as debian-<suite>-root-<key>, keyed on the suite and the package list.
# Like Qt's source it is a download, made under a lock of its own so that it does not wait for a
# Qt build; the Qt built in it takes the static Qt builds' lock. A user other than root makes the
# root and enters it through sudo, and builds in it as itself, so what it builds is its own.

web_root_suite=trixie
# What the page's build needs in the root: Qt's host tools, emscripten, the fonts and Qt's own
# Russian texts the page builds in, the compressors, and apt-get source for Qt's source.
web_root_packages=(cmake ninja-build emscripten nodejs dpkg-dev qt6-base-dev qt6-base-dev-tools
    googletest python3 librsvg2-bin fonts-liberation fonts-urw-base35 qt6-translations-l10n brotli
    gzip zip ca-certificates)

# Root's own commands: through sudo for a user other than root.
web_root_as_root=()
[ "$(id -u)" -eq 0 ] || web_root_as_root=(sudo)

web_root_key() {
    {
        echo "$web_root_suite"
        printf '%s\n' "${web_root_packages[@]}"
    } | sha256sum | cut -c1-16
}

web_root() {
    local root
    root=$static_qt_cache_dir/debian-$web_root_suite-root-$(web_root_key)
    if [ -f "$root/.complete" ]; then
        echo "Debian $web_root_suite root: cached in $root" >&2
        echo "$root"
        return
    fi
    static_qt_make_cache_dir
    local lock
    exec {lock}>"$static_qt_cache_dir/.root.lock"
    static_qt_wait "$lock" "$static_qt_cache_dir/.root.lock"
    if [ ! -f "$root/.complete" ]; then
        local archive uri signed
        archive=$(apt_archive | head -n 1)
        [ -n "$archive" ] || { echo "No Debian archive found in the apt sources" >&2; return 1; }
        # The machine's own suite is not the root's; only the archive and its key are.
        read -r uri _ signed <<<"$archive"
        local options=""
        [ -z "$signed" ] || options="[signed-by=$signed] "
        echo "Making a Debian $web_root_suite root in $root from $uri" >&2
        local started=$SECONDS
        web_root_make() {
            "${web_root_as_root[@]}" rm -rf "$root"
            "${web_root_as_root[@]}" mmdebstrap --quiet --variant=apt --components=main --format=directory \
                --aptopt='Acquire::Retries "3"' --aptopt='Acquire::http::Timeout "30"' \
                --include="$(
                    IFS=,
                    echo "${web_root_packages[*]}"
                )" \
                "$web_root_suite" "$root" "deb ${options}$uri $web_root_suite main"
        }
        tailsum_retry --what "mmdebstrap $web_root_suite" --permanent "$TAILSUM_APT_PERMANENT" -- \
            web_root_make || return
        "${web_root_as_root[@]}" touch "$root/.complete"
        echo "Debian $web_root_suite root made in $((SECONDS - started)) s" >&2
    fi
    exec {lock}>&-
    echo "$root"
}

# Runs the command in the root as the calling user, in namespaces of its own: its mounts go when
# it ends, whatever way it ends. What the build reads of the environment goes in by name, as sudo
# keeps none of it; a user's home is not in the root, so it gets the root's /tmp for one.
in_web_root() {
    local root=$1
    shift
    local dirs=("$PWD" "$static_qt_cache_dir") pass=("TAILSUM_CACHE_DIR=$static_qt_cache_dir")
    local name
    for name in CI SOURCE_DATE_EPOCH TZ TAILSUM_QT_JOBS TAILSUM_RETRY_ATTEMPTS TAILSUM_RETRY_PAUSE \
        http_proxy https_proxy no_proxy; do
        [ -z "${!name:-}" ] || pass+=("$name=${!name}")
    done
    [ "$(id -u)" -eq 0 ] || pass+=(HOME=/tmp)
    "${web_root_as_root[@]}" unshare --mount --pid --fork --propagation private -- \
        env TAILSUM_ROOT="$root" TAILSUM_USER="$(id -u):$(id -g)" bash -euc '
            root=$TAILSUM_ROOT
            mount -t proc proc "$root/proc"
            mount --rbind /dev "$root/dev"
            mount -t tmpfs tmpfs "$root/tmp"
            touch "$root/etc/resolv.conf"
            mount --bind /etc/resolv.conf "$root/etc/resolv.conf"
            while [ "$1" != -- ]; do
                mkdir -p "$root$1"
                mount --bind "$1" "$root$1"
                shift
            done
            shift
            exec chroot --userspec="$TAILSUM_USER" "$root" /usr/bin/env -C "$PWD" "$@"' \
        bash "${dirs[@]}" -- env "${pass[@]}" "$@"
}
