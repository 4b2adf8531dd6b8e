# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build with emscripten: handlers' exceptions are caught in the application object,
# so the code is built with them (Qt's wasm options leave them off), and the page is small.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
