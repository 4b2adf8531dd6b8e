# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the install: the directories it makes get 0755 whatever the umask (CMake makes them
# with mkdir, which the umask narrows); those that were there before keep their own modes.
# With TAILSUM_DIRS (the install's destinations, absolute) before the files go in, and with
# TAILSUM_DIRS_DONE after.
if(NOT TAILSUM_DIRS_DONE)
    set(_tailsum_made_dirs)
    foreach(destination IN LISTS TAILSUM_DIRS)
        string(REPLACE "/" ";" parts "${destination}")
        set(path "")
        foreach(part IN LISTS parts)
            if(part STREQUAL "")
                continue()
            endif()
            string(APPEND path "/${part}")
            if(NOT EXISTS "${path}")
                list(APPEND _tailsum_made_dirs "${path}")
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES _tailsum_made_dirs)
else()
    foreach(dir IN LISTS _tailsum_made_dirs)
        if(IS_DIRECTORY "${dir}")
            file(CHMOD "${dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                            GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
    endforeach()
endif()
