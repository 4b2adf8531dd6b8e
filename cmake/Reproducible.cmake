# SPDX-License-Identifier: GPL-3.0-or-later
# Builds that come out the same wherever the tree is and whenever it is built.
# Optimised builds, the ones that are packaged and carry no debugging information, see the
# source and build folders as "." (where a debugger would want the real paths, Debug builds
# keep them). A caller's own prefix map, as Debian's build flags pass one, stands.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_CXX_FLAGS MATCHES "-f(file|macro|debug)-prefix-map=")
    set(_tailsum_maps "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
    file(RELATIVE_PATH _tailsum_binary_in_source "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
    if(_tailsum_binary_in_source MATCHES "^\\.\\./")
        list(APPEND _tailsum_maps "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
    endif()
    add_compile_options("$<$<CONFIG:Release,MinSizeRel>:${_tailsum_maps}>")
endif()
# MinGW's linker stamps the link time into the PE header unless told not to.
if(MINGW)
    add_link_options(LINKER:--no-insert-timestamp)
endif()
