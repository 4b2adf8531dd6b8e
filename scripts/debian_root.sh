# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that make a clean Debian root with mmdebstrap (.ci/fresh-machine,
# packaging/check-source-package.sh, tests/wine/check_uia.sh): which suite a release is, this
# machine's Debian mirrors named for that suite, apt's leniency about a snapshot mirror's old
# Release files, the downloaded packages kept between runs, and a root kept as a tarball.
#
#   debian_root_suite RELEASE           prints the suite of Debian 12 or 13; fails on others
#   debian_root_mirrors WORK SUITE      fills debian_root_mirrors with source files in WORK
#   debian_root_aptopts                 fills debian_root_aptopts with mmdebstrap --aptopt=s
#   debian_root_link_debs FROM TO       hard-links (or copies) FROM's .deb files into TO
#   debian_root_tarball TARBALL SUITE VARIANT WORK DEBS [OPTION...]
#                                       makes TARBALL, a root of SUITE by mmdebstrap's VARIANT
#   debian_root_unpack ROOT TARBALL WHAT SUITE VARIANT WORK DEBS [OPTION...]
#                                       unpacks TARBALL into ROOT, made first if not kept yet

debian_root_suite() {
    case $1 in
    12) echo bookworm ;;
    13) echo trixie ;;
    *) return 1 ;;
    esac
}

# The Debian entries of this machine's apt sources, in either format, with this machine's
# release named as the root's (bookworm-security becomes trixie-security); other vendors' are
# left out.
debian_root_mirrors() {
    local work=$1 suite=$2 host_suite file copy
    debian_root_mirrors=()
    host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$host_suite" ] || { echo "debian_root: /etc/os-release names no release" >&2; return 1; }
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] && grep -q debian-archive-keyring "$file" || continue
        copy="$work/$(basename "$file")"
        sed -E "/^Suites:/s/\b$host_suite\b/$suite/g" "$file" >"$copy"
        debian_root_mirrors+=("$copy")
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep -E "\b$host_suite\b" |
            sed -E "s/\b$host_suite\b/$suite/g" >"$work/debian.list" || true
        [ -s "$work/debian.list" ] && debian_root_mirrors+=("$work/debian.list")
    fi
    [ ${#debian_root_mirrors[@]} -gt 0 ] ||
        { echo "debian_root: found no Debian entry in the apt sources" >&2; return 1; }
}

# Mirrors that serve a fixed snapshot need the same leniency about old Release files in the root.
debian_root_aptopts() {
    local option value
    debian_root_aptopts=()
    for option in Acquire::Check-Valid-Until Acquire::Check-Date; do
        value=$(apt-config dump "$option" | sed -nE "s/^$option \"(.*)\";$/\1/p")
        [ -z "$value" ] || debian_root_aptopts+=(--aptopt="$option \"$value\"")
    done
}

debian_root_link_debs() {
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -l -t "$2" {} + 2>/dev/null ||
        find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -t "$2" {} +
}

# The root as a tarball, made once and kept: mmdebstrap's VARIANT of SUITE with its OPTIONs
# (--include=...), from this machine's mirrors, tried again as every archive fetch is. The
# packages kept in DEBS are taken in, and what it downloads is kept there for the next root.
debian_root_tarball() {
    local tarball=$1 suite=$2 variant=$3 work=$4 debs=$5 debs_lock=''
    shift 5
    debian_root_mirrors "$work" "$suite" || return
    debian_root_aptopts
    mkdir -p "$work/archives"
    debian_root_link_debs "$debs" "$work/archives"
    tailsum_retry --what mmdebstrap --permanent "$TAILSUM_APT_PERMANENT" -- \
        mmdebstrap --mode=root --variant="$variant" "$@" \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --setup-hook="find '$work/archives' -name '*.deb' -exec cp -l -n -t \"\$1/var/cache/apt/archives\" {} +" \
        --customize-hook="find \"\$1/var/cache/apt/archives\" -name '*.deb' -exec cp -l -n -t '$work/archives' {} +" \
        --skip=download/empty --skip=essential/unlink \
        "${debian_root_aptopts[@]}" "$suite" "$work/root.tar.zst" "${debian_root_mirrors[@]}" ||
        return
    mv "$work/root.tar.zst" "$tarball.tmp" && mv "$tarball.tmp" "$tarball" || return
    if tailsum_cache_lock debs_lock "$debs/.lock" "the kept packages of $suite" 600; then
        debian_root_link_debs "$work/archives" "$debs" ||
            echo "debian_root: could not keep the downloaded packages in $debs" >&2
        tailsum_cache_unlock "$debs_lock" "$debs/.lock"
    fi
}

# The kept root unpacked into ROOT, made first with debian_root_tarball's arguments when it is
# not kept yet; under the tarball's lock, so a run beside one making it waits instead of racing.
debian_root_unpack() {
    local root=$1 tarball=$2 what=$3 lock='' start=$SECONDS status=0
    shift 3
    tailsum_cache_lock lock "$tarball.lock" "$what" || return
    if [ ! -s "$tarball" ]; then
        debian_root_tarball "$tarball" "$@" || status=$?
        [ "$status" -ne 0 ] || echo "debian_root: made $what in $((SECONDS - start)) s: $tarball"
    fi
    if [ "$status" -eq 0 ]; then
        mkdir -p "$root" && tar --zstd -xf "$tarball" -C "$root" || status=$?
    fi
    tailsum_cache_unlock "$lock" "$tarball.lock"
    return "$status"
}
