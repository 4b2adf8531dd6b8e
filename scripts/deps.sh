# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the other scripts: installs the Debian packages a step needs, only when missing.

# libxkbcommon-dev only quiets Qt's CMake files, which look for it.
TAILSUM_BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev libxkbcommon-dev
    fonts-urw-base35 fonts-liberation2 librsvg2-bin)
TAILSUM_TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb xdotool x11-utils imagemagick dbus-daemon
    at-spi2-core python3 python3-pyatspi openbox)
TAILSUM_PACKAGE_PACKAGES=(desktop-file-utils dpkg-dev librsvg2-bin xvfb xdotool dbus-daemon imagemagick)
TAILSUM_STARTUP_PACKAGES=(libxcb1-dev time xvfb dbus-daemon)
# Cross-build for Windows (static Qt from Debian's qt6-base source) and its tests under Wine.
TAILSUM_WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev
    qt6-base-dev googletest librsvg2-bin imagemagick nsis zip unzip wine wine64 fonts-wine
    xvfb xdotool x11-utils openbox fonts-liberation2 fonts-urw-base35)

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
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

tailsum_cmake_flags() {
    if [ "${CI:-}" = "true" ]; then
        echo "-DTAILSUM_WERROR=ON"
    fi
}
