# SPDX-License-Identifier: GPL-3.0-or-later
# Hardens ELF builds the way Debian's own packages are built: position-independent executables,
# full RELRO with immediate binding, the stack protector and fortified libc calls.
# Each is added only where the caller's flags (CXXFLAGS and LDFLAGS, or CMAKE_CXX_FLAGS and
# CMAKE_EXE_LINKER_FLAGS, as distributions' build tools pass them) say nothing of it: the
# caller's choice stands, and a stronger one (_FORTIFY_SOURCE=3) is never lowered.
# Other executable formats (the Windows build) are left as their toolchain makes them.
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    return()
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" _tailsum_config)
set(_tailsum_cxx_flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_tailsum_config}} ")
set(_tailsum_link_flags " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${_tailsum_config}} ")

if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE
   AND NOT _tailsum_cxx_flags MATCHES " -f(no-)?(pic|PIC|pie|PIE) "
   AND NOT _tailsum_link_flags MATCHES " -(no-)?pie ")
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

if(NOT _tailsum_cxx_flags MATCHES " -f(no-)?stack-protector")
    add_compile_options(-fstack-protector-strong)
endif()
if(NOT _tailsum_cxx_flags MATCHES " -W(no-)?format[ =]")
    add_compile_options(-Wformat)
endif()
if(NOT _tailsum_cxx_flags MATCHES "format-security")
    add_compile_options(-Werror=format-security)
endif()

# The fortified calls need the optimiser (at -O0 glibc warns instead), and the sanitizers (the
# fuzz target's included) intercept the plain functions, which fortified calls would bypass.
if(NOT TAILSUM_SANITIZE AND NOT TAILSUM_BUILD_FUZZ AND NOT _tailsum_cxx_flags MATCHES "_FORTIFY_SOURCE")
    # A compiler built to fortify by default (Ubuntu's GCC) defines its own level when optimising;
    # that level is kept, and a second definition would only warn.
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS -O2)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles("#ifdef _FORTIFY_SOURCE\n#error defined\n#endif\nint main() {}"
                              TAILSUM_COMPILER_LEAVES_FORTIFY_UNSET)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_QUIET)
    if(TAILSUM_COMPILER_LEAVES_FORTIFY_UNSET)
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
    endif()
endif()

if(NOT _tailsum_link_flags MATCHES "-z,?(no)?relro")
    add_link_options(LINKER:-z,relro)
endif()
if(NOT _tailsum_link_flags MATCHES "-z,?(now|lazy)")
    add_link_options(LINKER:-z,now)
endif()
