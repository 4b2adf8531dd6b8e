# SPDX-License-Identifier: GPL-3.0-or-later
# Hardens ELF builds the way Debian's own packages are built: position-independent executables,
# full RELRO with immediate binding, the stack protector and fortified libc calls.
# Other executable formats (the Windows build) are left as their toolchain makes them.
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The fortified calls need the optimiser (at -O0 glibc warns instead), and the sanitizers (the
# fuzz target's included) intercept the plain functions, which fortified calls would bypass.
# -U first: some compilers define a level of their own.
if(NOT TAILSUM_SANITIZE AND NOT TAILSUM_BUILD_FUZZ)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
