# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the other scripts: installs the Debian packages a step needs, only when missing.
source "$(dirname "${BASH_SOURCE[0]}")/retry.sh"
source "$(dirname "${BASH_SOURCE[0]}")/cache_lock.sh"

# What the program needs, as a distribution's package states it: the build's (Build-Depends),
# the tests the package build runs (Build-Depends <!nocheck>: the tables, the offscreen Qt tests
# and the program driven on a private Xvfb), the ones only the installed program is put through
# (the autopkgtests': IBus, the Wayland compositors and Orca) and the program's at run time
# (Depends, beside the libraries dpkg-shlibdeps finds). None holds an essential package or one of
# build-essential's, which every Debian build has already. libxkbcommon-dev only quiets Qt's
# CMake files; libwayland-dev and Qt's private headers let the error box ask a Wayland compositor
# for its place, and the font stand-ins answer to the names the form asks for.
# debian/control's Build-Depends are these lists; packaging/check-source-package.sh compares them.
TAILSUM_BUILD_DEPENDS=(cmake pkgconf qt6-base-dev qt6-base-private-dev libwayland-dev libgl-dev
    libxkbcommon-dev librsvg2-bin python3)
TAILSUM_CHECK_DEPENDS=(libgtest-dev libgmock-dev xvfb xdotool x11-utils imagemagick dbus-daemon
    at-spi2-core python3-pyatspi openbox xclip)
TAILSUM_INSTALLED_TEST_DEPENDS=(qt6-wayland weston mutter sway wtype grim ibus orca
    speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng
    x11-xkb-utils)
TAILSUM_TEST_DEPENDS=("${TAILSUM_CHECK_DEPENDS[@]}" "${TAILSUM_INSTALLED_TEST_DEPENDS[@]}")
TAILSUM_RUN_DEPENDS=(fonts-urw-base35 fonts-liberation2 qt6-translations-l10n)
# What the scripts install to build and run the program, and to test it: the lists above with
# the compiler and make (build-essential).
TAILSUM_BUILD_PACKAGES=(build-essential "${TAILSUM_BUILD_DEPENDS[@]}" "${TAILSUM_RUN_DEPENDS[@]}")
TAILSUM_TEST_PACKAGES=("${TAILSUM_TEST_DEPENDS[@]}")
# The tests labelled quick (the core, the rules, Qt Test offscreen, the scripts) need only GoogleTest
# beyond the build: no X server, compositor or screen reader.
TAILSUM_QUICK_TEST_PACKAGES=(libgtest-dev libgmock-dev)
# cpack's Debian generator runs dpkg-shlibdeps, which needs file.
TAILSUM_PACKAGE_PACKAGES=(desktop-file-utils dpkg-dev file librsvg2-bin xvfb xdotool x11-utils xxd
    dbus-daemon imagemagick lintian appstream)
TAILSUM_STARTUP_PACKAGES=(libxcb1-dev time xvfb dbus-daemon fontconfig)
TAILSUM_SOAK_PACKAGES=(xvfb openbox xdotool xclip x11-utils imagemagick dbus-daemon at-spi2-core
    python3 python3-pyatspi)
# Cross-build for Windows (static Qt from Debian's qt6-base source) and its tests under Wine.
TAILSUM_WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev
    qt6-base-dev googletest librsvg2-bin python3 imagemagick nsis zip unzip wine wine64 fonts-wine
    xvfb xdotool x11-utils openbox fonts-liberation2 fonts-urw-base35 qt6-translations-l10n)
# Two builds compared byte for byte: a second clone, a shifted clock, and what tells them apart.
TAILSUM_REPRODUCIBLE_PACKAGES=(git faketime diffoscope-minimal)
# The web page, built with Debian's emscripten: the fonts cut from Debian's by fontTools, the
# text files compressed, the icons drawn by rsvg-convert, the zip, and GoogleTest's sources for
# the core tests under node.
TAILSUM_WEB_PACKAGES=(cmake ninja-build emscripten nodejs python3 python3-fonttools python3-brotli
    fonts-liberation2 fonts-urw-base35 brotli gzip zip googletest git librsvg2-bin)
# Its tests in headless Chromium, then in Firefox ESR and WebKitGTK on a private X display; Orca
# reads the page in Firefox ESR and in Chromium there, as it reads the program.
TAILSUM_WEB_TEST_PACKAGES=(chromium nodejs python3 xvfb xdotool xclip x11-utils imagemagick openbox
    dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
    speech-dispatcher-audio-plugins espeak-ng firefox-esr webkit2gtk-driver)

tailsum_install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Waits up to 10 minutes for another apt or dpkg run to let go of its lock.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -qq
        "${TAILSUM_APT_NETWORK[@]}")
    # Debian's container images delete the downloaded packages after each install
    # (apt.conf.d/docker-clean); a folder of our own keeps them for the next run.
    if grep -qE 'Post-Invoke.*/var/cache/apt/archives/\*\.deb' <<<"$(apt-config dump)"; then
        local kept=${TAILSUM_CACHE_DIR:-/var/cache/tailsum}/apt-archives
        "${sudo[@]}" mkdir -p "$kept/partial"
        apt+=(-o "Dir::Cache::Archives=$kept")
    fi
    # Without fresh lists the install may still find what it needs; if not, it says what.
    tailsum_retry --what "apt-get update" --permanent "$TAILSUM_APT_PERMANENT" -- \
        "${sudo[@]}" "${apt[@]}" update --error-on=any ||
        echo "apt-get update failed; going on with the package lists as they are" >&2
    tailsum_retry --what "apt-get install ${missing[*]}" --permanent "$TAILSUM_APT_PERMANENT" -- \
        "${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

tailsum_cmake_flags() {
    if [ "${CI:-}" = "true" ]; then
        echo "-DTAILSUM_WERROR=ON"
    fi
}
