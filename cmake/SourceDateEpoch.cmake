# SPDX-License-Identifier: GPL-3.0-or-later
# The time packages stamp on their files, so that two builds of one source are byte for byte the
# same (https://reproducible-builds.org/specs/source-date-epoch/). Used at packaging time, in
# script mode as well, so a new commit counts without configuring again.

# tailsum_source_date_epoch(<source dir> <out var>)
# SOURCE_DATE_EPOCH from the environment when the caller sets it; else the time of the last
# commit, where the source is a git checkout of its own; else noon UTC on the newest release's
# date in NEWS, the time its Debian changelog entry gives, for a release tarball.
function(tailsum_source_date_epoch source_dir out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    # Only the project's own .git: a tarball unpacked inside another repository (a distribution's
    # packaging, say) must not take that repository's commits.
    if(EXISTS "${source_dir}/.git")
        find_program(TAILSUM_GIT git)
        if(TAILSUM_GIT)
            execute_process(COMMAND "${TAILSUM_GIT}" -C "${source_dir}" log -1 --format=%ct
                            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                            RESULT_VARIABLE status ERROR_QUIET)
            if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
                set(${out} "${epoch}" PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    file(STRINGS "${source_dir}/NEWS" release LIMIT_COUNT 1
         REGEX "^tailsum [0-9.]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
    if(NOT release MATCHES "\\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
        message(FATAL_ERROR "${source_dir}/NEWS names no release date")
    endif()
    # Days since 1970-01-01 of a Gregorian date (Howard Hinnant's days_from_civil).
    math(EXPR y "${CMAKE_MATCH_1}")
    math(EXPR m "${CMAKE_MATCH_2}")
    math(EXPR d "${CMAKE_MATCH_3}")
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
        math(EXPR m "${m} + 9")
    else()
        math(EXPR m "${m} - 3")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    math(EXPR epoch "${days} * 86400 + 12 * 3600")
    set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
