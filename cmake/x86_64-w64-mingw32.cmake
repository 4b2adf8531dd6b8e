# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix threads, which Qt needs).
# Executables link -static so they import only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAILSUM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAILSUM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAILSUM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAILSUM_MINGW_TRIPLET}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# A static Qt built for this target lives outside the sysroot; searching under it too keeps
# find_package(Qt6) working while host programs (moc, rcc, uic) still come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TAILSUM_MINGW_TRIPLET})
if(DEFINED ENV{TAILSUM_WINDOWS_QT})
    set(TAILSUM_WINDOWS_QT "$ENV{TAILSUM_WINDOWS_QT}")
endif()
if(TAILSUM_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH "${TAILSUM_WINDOWS_QT}")
    list(APPEND CMAKE_PREFIX_PATH "${TAILSUM_WINDOWS_QT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools built for Windows run through Wine.
find_program(TAILSUM_WINE NAMES wine wine64)
if(TAILSUM_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${TAILSUM_WINE}")
endif()
