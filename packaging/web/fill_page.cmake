# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's index.html from IN to OUT with the size of the built program (WASM) in it.
#   cmake -DIN=index.html -DWASM=Tailsum.wasm -DOUT=page/index.html -P fill_page.cmake
file(SIZE "${WASM}" TAILSUM_WASM_SIZE)
configure_file("${IN}" "${OUT}" @ONLY)
