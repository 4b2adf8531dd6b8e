# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the Windows cross-build (windows.sh): a static Qt built from the same Debian
# qt6-base source as the host's Qt, so the host's moc, rcc and uic serve the target.
#
# Builds are cached under TAILSUM_CACHE_DIR (default /var/cache/tailsum), one folder per target
# and cache key, and reused until the key changes. The unpacked source is cached there too and
# shared by the targets. TAILSUM_QT_JOBS sets the Qt build's parallel jobs (default: all cores).

static_qt_cache_dir=${TAILSUM_CACHE_DIR:-/var/cache/tailsum}

# The configure options of a static Qt of Core, Gui and Widgets, third-party code from Qt's own
# bundled copies, the host's Qt tools, and none of the modules, formats, calendars and widgets
# the program and its tests never use, so the program file does not carry them. A build adds its
# own beside this list.
qt_host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
static_qt_shared_configure=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # Smaller code: start-up is bound by the platform and the font database, not by Qt's inner loops.
    -DFEATURE_optimize_size=ON
    # Qt's own copies of the third-party libraries, and no ICU, GLib or zstd.
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_libb2=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_sqlite=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    # Modules the program never uses.
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    # Parts of Core, Gui and Widgets the window never loads: image formats (its icon is built in
    # as pixels), other calendars, time zones, and the widgets and dialogs it never makes.
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_jalalicalendar=OFF
    -DFEATURE_hijricalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF
    -DFEATURE_timezone=OFF
    -DFEATURE_commandlineparser=OFF
    -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_treewidget=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_wizard=OFF
    # moc, rcc and uic are the host's, from the same qt6-base source.
    -DQT_HOST_PATH=/usr
    "-DQT_HOST_PATH_CMAKE_DIR=$qt_host_cmake_dir"
)

qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

# Prints "URI SUITE SIGNED-BY" of the first Debian release archive (not security, updates or
# backports) the machine's apt uses, from a one-line sources.list or a deb822 .sources file.
apt_archive() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -r "$file" ] || continue
        awk '$1 == "deb" {
                 i = 2; signed = ""
                 if ($2 ~ /^\[/) {
                     for (; i <= NF && $i !~ /\]$/; i++) if ($i ~ /signed-by=/) signed = $i
                     if ($i ~ /signed-by=/) signed = $i
                     sub(/.*signed-by=/, "", signed); sub(/\]$/, "", signed); i++
                 }
                 if ($(i + 1) !~ /-(security|updates|backports)$/ && $0 ~ / main( |$)/) {
                     print $i, $(i + 1), signed; exit
                 }
             }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -r "$file" ] || continue
        awk 'function flush() {
                 if (types ~ /(^| )deb( |$)/ && comps ~ /(^| )main( |$)/ && uri != "" &&
                     suite !~ /-(security|updates|backports)$/ && !done) {
                     print uri, suite, signed; done = 1
                 }
                 types = uri = suite = comps = signed = ""
             }
             /^[ \t]*$/ { flush(); next }
             /^#/ { next }
             { key = tolower($1); sub(/:$/, "", key) }
             key == "types" { $1 = ""; types = $0 }
             key == "uris" { uri = $2 }
             key == "suites" { suite = $2 }
             key == "components" { $1 = ""; comps = $0 }
             key == "signed-by" { signed = $2 }
             END { flush() }' "$file"
    done
}

# Downloads and unpacks the qt6-base source matching the host's Qt into $1, through a private
# apt configuration so the machine's own sources stay as they are.
fetch_qt_source() {
    local dest=$1 version archive uri suite signed
    version=$(qt_version)
    archive=$(apt_archive | head -n 1)
    [ -n "$archive" ] || { echo "No Debian archive found in the apt sources" >&2; return 1; }
    read -r uri suite signed <<<"$archive"
    local apt_dir=$dest/apt
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    {
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: $suite"
        echo "Components: main"
        [ -z "$signed" ] || echo "Signed-By: $signed"
    } >"$apt_dir/parts/source.sources"
    local apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=$(id -un)")
    apt_opts+=("${TAILSUM_APT_NETWORK[@]}")
    echo "Fetching qt6-base $version source from the $suite archive" >&2
    tailsum_retry --what "apt-get update (deb-src)" --permanent "$TAILSUM_APT_PERMANENT" -- \
        apt-get -qq "${apt_opts[@]}" update --error-on=any || return
    # A later attempt keeps the files already fetched whole; apt checks them and skips them.
    (cd "$dest" && tailsum_retry --what "apt-get source qt6-base=$version" \
        --permanent "$TAILSUM_APT_PERMANENT" -- \
        apt-get -qq "${apt_opts[@]}" source "qt6-base=$version" >/dev/null) || return
    find "$dest" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1
}

# The cache folder, created for this user when missing.
static_qt_make_cache_dir() {
    if [ -w "$static_qt_cache_dir" ] || mkdir -p "$static_qt_cache_dir" 2>/dev/null; then
        return 0
    fi
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" mkdir -p "$static_qt_cache_dir"
    "${as_root[@]}" chown "$(id -u):$(id -g)" "$static_qt_cache_dir"
}

# Prints the folder of the unpacked qt6-base source, fetched once per version and shared.
static_qt_source() {
    local version dir lock
    version=$(qt_version | tr -c 'A-Za-z0-9.\n' '_')
    dir=$static_qt_cache_dir/source-$version
    # Per version: the targets share the source, and only its fetch waits for another's.
    if [ ! -f "$dir/.complete" ]; then
        tailsum_cache_lock lock "$dir.lock" "the qt6-base $version source" || return 1
    fi
    if [ ! -f "$dir/.complete" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        fetch_qt_source "$dir" >/dev/null || return 1
        rm -rf "$dir/apt"
        touch "$dir/.complete"
    fi
    [ -z "${lock:-}" ] || tailsum_cache_unlock "$lock" "$dir.lock"
    find "$dir" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1
}

# static_qt NAME FOLDER KEY CMAKE-ARGS...: makes sure the static Qt for target NAME built with
# CMAKE-ARGS exists in the cache as FOLDER-<version>-KEY; prints its prefix.
static_qt() {
    local name=$1 folder=$2 key=$3
    shift 3
    local prefix
    prefix=$static_qt_cache_dir/$folder-$(qt_version | tr -c 'A-Za-z0-9.\n' '_')-$key
    if [ -f "$prefix/.complete" ]; then
        echo "Static Qt for $name: cached in $prefix" >&2
        echo "$prefix"
        return
    fi
    static_qt_make_cache_dir
    # One build at a time per target and key; a second caller of the same waits for it and then
    # reuses it, while other targets and keys go on. A cached one, above, takes no lock.
    local lock
    tailsum_cache_lock lock "$prefix.lock" "the static Qt for $name" || return 1
    if [ -f "$prefix/.complete" ]; then
        tailsum_cache_unlock "$lock" "$prefix.lock"
        echo "Static Qt for $name: built meanwhile in $prefix" >&2
        echo "$prefix"
        return
    fi
    local source work
    source=$(static_qt_source)
    [ -n "$source" ] || { echo "No qt6-base source to build static Qt from" >&2; return 1; }
    work=$(mktemp -d "$static_qt_cache_dir/build-$name.XXXXXX")
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" EXIT
    echo "Building static Qt for $name into $prefix (log: $work/build.log)" >&2
    local started=$SECONDS
    # Installed in place; only a finished install gets the mark that makes it count.
    rm -rf "$prefix"
    if ! {
        cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
            cmake --build "$work/build" -j "${TAILSUM_QT_JOBS:-$(nproc)}" &&
            cmake --install "$work/build"
    } >"$work/build.log" 2>&1; then
        tail -n 60 "$work/build.log" >&2
        cp "$work/build.log" "$static_qt_cache_dir/failed-build-$name.log"
        echo "Static Qt build failed; full log in $static_qt_cache_dir/failed-build-$name.log" >&2
        return 1
    fi
    touch "$prefix/.complete"
    rm -rf "$work"
    trap - EXIT
    tailsum_cache_unlock "$lock" "$prefix.lock"
    echo "Static Qt for $name built in $((SECONDS - started)) s" >&2
    echo "$prefix"
}
