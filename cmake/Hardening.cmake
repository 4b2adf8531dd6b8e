# SPDX-License-Identifier: GPL-3.0-or-later
# Hardens ELF builds the way Debian's own packages are built on amd64 (dpkg-buildflags with
# hardening=+all): position-independent executables, full RELRO with immediate binding, the stack
# protector, stack clash protection, control-flow protection (x86's CET: IBT and shadow stack
# marks) and fortified libc calls.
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
# Each where the compiler has it: stack clash protection is for every target GCC and Clang
# know; control-flow protection only for x86.
include(CheckCXXCompilerFlag)
if(NOT _tailsum_cxx_flags MATCHES " -f(no-)?stack-clash-protection")
    check_cxx_compiler_flag(-fstack-clash-protection TAILSUM_HAVE_STACK_CLASH_PROTECTION)
    if(TAILSUM_HAVE_STACK_CLASH_PROTECTION)
        add_compile_options(-fstack-clash-protection)
    endif()
endif()
if(NOT _tailsum_cxx_flags MATCHES " -f(no-)?cf-protection" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    check_cxx_compiler_flag(-fcf-protection TAILSUM_HAVE_CF_PROTECTION)
    if(TAILSUM_HAVE_CF_PROTECTION)
        add_compile_options(-fcf-protection)
    endif()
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
