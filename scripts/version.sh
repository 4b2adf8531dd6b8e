# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The version lives in one place, project() in CMakeLists.txt. The metainfo, the manual pages,
# the Windows resource, the installer and every artefact's name take it from CMake; the two files
# that must write it out are checked against it here: NEWS, whose newest entry names it (CMake's
# configure checks that too), and debian/changelog, whose newest entry is a release of it.
# Sourced by scripts/release.sh, packaging/check-source-package.sh and the scripts' tests.

# tailsum_project_version [DIR]: project()'s version in DIR/CMakeLists.txt (DIR defaults to .).
tailsum_project_version() {
    sed -nE '/^project\(tailsum/,/\)/s/^ +VERSION ([0-9]+(\.[0-9]+)*)$/\1/p' \
        "${1:-.}/CMakeLists.txt" | head -n 1
}

# tailsum_version_check [DIR]: prints the version when NEWS and debian/changelog in DIR agree
# with project(); otherwise says on standard error which of them does not, and returns 1.
tailsum_version_check() {
    local dir=${1:-.} project news entry debian upstream problems=()
    project=$(tailsum_project_version "$dir")
    if [ -z "$project" ]; then
        echo "version: $dir/CMakeLists.txt: project(tailsum ...) has no VERSION line" >&2
        return 1
    fi
    news=$(sed -nE 's/^tailsum ([0-9]+(\.[0-9]+)*) \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$/\1/p' \
        "$dir/NEWS" 2>/dev/null | head -n 1)
    [ "$news" = "$project" ] || problems+=("NEWS's newest entry is '${news:-none}', not project()'s $project: add its release notes on top")
    entry=$(head -n 1 "$dir/debian/changelog" 2>/dev/null)
    if [[ $entry =~ ^tailsum\ \(([^\)]+)\)\ ([^\;]+)\; ]]; then
        debian=${BASH_REMATCH[1]}
        # The upstream part: without an epoch, and without the Debian revision a 3.0 (quilt)
        # package needs.
        upstream=${debian#*:}
        if [ "$upstream" = "${upstream%-*}" ]; then
            problems+=("debian/changelog's $debian has no Debian revision (-1), which format 3.0 (quilt) needs")
        else
            upstream=${upstream%-*}
            [ "$upstream" = "$project" ] || problems+=("debian/changelog's newest entry $debian is not a release of project()'s $project: add an entry (dch -v $project-1)")
        fi
        [ "${BASH_REMATCH[2]}" != UNRELEASED ] || problems+=("debian/changelog's newest entry $debian is still UNRELEASED")
    else
        problems+=("debian/changelog does not start with a 'tailsum (VERSION) DISTRIBUTION;' line")
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        printf 'version: %s\n' "${problems[@]}" >&2
        return 1
    fi
    echo "$project"
}
