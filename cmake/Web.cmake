# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build with emscripten. Handlers' exceptions are caught in the application object,
# so the code is built with them; everything else keeps the page small.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# tailsum_web_program(<target>): the options of the program the page loads.
function(tailsum_web_program target)
    target_link_options(${target} PRIVATE
        # Only a browser runs it; the page's script compiles the .wasm as it downloads it.
        -sENVIRONMENT=web
        # main ends once the form is up; the page's event loop keeps the program alive.
        -sEXIT_RUNTIME=0
        # No files: the program reads none and writes none.
        -sFILESYSTEM=0
        # A long pasted text may need more than the first heap.
        -sALLOW_MEMORY_GROWTH=1
        # No eval or new Function, so a strict Content-Security-Policy serves the page too.
        -sDYNAMIC_EXECUTION=0
    )
endfunction()
