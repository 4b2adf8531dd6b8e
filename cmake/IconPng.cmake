# SPDX-License-Identifier: GPL-3.0-or-later
# The program's icon is drawn once, as SVG; the window, the menus and the Windows icon take PNGs
# rendered from it at build time.
find_program(TAILSUM_RSVG_CONVERT rsvg-convert REQUIRED)
set(TAILSUM_ICON_SVG "${PROJECT_SOURCE_DIR}/packaging/tailsum.svg")

# Adds the build rule that renders the icon at size x size pixels into the PNG file `output`.
function(tailsum_icon_png size output)
    get_filename_component(folder "${output}" DIRECTORY)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${TAILSUM_RSVG_CONVERT}" --width=${size} --height=${size} --format=png
                --output "${output}" "${TAILSUM_ICON_SVG}"
        DEPENDS "${TAILSUM_ICON_SVG}"
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
endfunction()
