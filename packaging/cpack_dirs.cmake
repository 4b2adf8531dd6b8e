# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on its staging tree before it packs it: every directory is 0755, whatever the
# umask the tree was made under, as Debian policy has them.
file(GLOB_RECURSE dirs LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(APPEND dirs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}")
        file(CHMOD "${dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
