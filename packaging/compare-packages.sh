#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two Debian packages of the program, CPack's and the source package's, must not drift apart:
# the same files (the source package has Debian's own changelog and lintian overrides besides), the same packages in
# Depends and Recommends, the same section, priority and description, the same copyright file
# but for debian/'s own stanza.
# Usage: compare-packages.sh <CPack's .deb> <the source package's .deb>
set -euo pipefail
export LC_ALL=C

fail() {
    echo "compare-packages: FAIL: $*" >&2
    exit 1
}
ok() { echo "compare-packages: ok   $*"; }

cpack=${1:?usage: compare-packages.sh <CPack .deb> <source package .deb>}
debian=${2:?usage: compare-packages.sh <CPack .deb> <source package .deb>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sort; }
files "$cpack" >"$work/cpack.files"
files "$debian" | grep -vxF -e ./usr/share/doc/tailsum/changelog.Debian.gz \
    -e ./usr/share/lintian/overrides/tailsum >"$work/debian.files"
diff -u "$work/cpack.files" "$work/debian.files" >&2 ||
    fail "the packages hold different files (- CPack's, + the source package's)"
ok "the same $(wc -l <"$work/cpack.files") files, and Debian's changelog and lintian overrides"

# Package names only: the versions dpkg-shlibdeps writes are the same tool's in both.
names() {
    dpkg-deb -f "$1" "$2" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/\[.*\]//; s/[[:space:]]//g' |
        grep -v '^$' | sort -u
}
for field in Depends Recommends; do
    diff -u <(names "$cpack" "$field") <(names "$debian" "$field") >&2 ||
        fail "$field differ (- CPack's, + the source package's)"
    ok "$field: $(names "$debian" "$field" | paste -sd ' ')"
done
for field in Section Priority Architecture Description; do
    [ "$(dpkg-deb -f "$cpack" "$field")" = "$(dpkg-deb -f "$debian" "$field")" ] || {
        diff -u <(dpkg-deb -f "$cpack" "$field") <(dpkg-deb -f "$debian" "$field") >&2 || true
        fail "$field differs (- CPack's, + the source package's)"
    }
done
ok "the same section, priority, architecture and description"

for deb in cpack debian; do
    mkdir "$work/$deb"
    dpkg-deb --fsys-tarfile "${!deb}" | tar -xf - -C "$work/$deb" ./usr/share/doc/tailsum/copyright
done
# The source package's copyright file is CPack's with one stanza more, for debian/.
awk 'BEGIN { RS = ""; ORS = "\n\n" } !/^Files: debian\/\*\n/' \
    "$work/debian/usr/share/doc/tailsum/copyright" >"$work/debian.copyright"
awk 'BEGIN { RS = ""; ORS = "\n\n" } 1' "$work/cpack/usr/share/doc/tailsum/copyright" >"$work/cpack.copyright"
diff -u "$work/cpack.copyright" "$work/debian.copyright" >&2 ||
    fail "the copyright files differ beyond debian/'s stanza (- CPack's, + the source package's)"
ok "the same copyright file, with debian/'s stanza besides"
