# SPDX-License-Identifier: GPL-3.0-or-later
# Debian has no GoogleTest built for MinGW: build its sources for the target instead.
set(TAILSUM_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
if(NOT EXISTS "${TAILSUM_GTEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found in ${TAILSUM_GTEST_SOURCE} (package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${TAILSUM_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
# Its own warnings are not ours to fix, and must not fail a -Werror build.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
