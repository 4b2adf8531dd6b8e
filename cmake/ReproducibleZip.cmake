# SPDX-License-Identifier: GPL-3.0-or-later
# Packs a zip that is the same bytes from every build of one source. In script mode.

# tailsum_pack_zip(<zip program> <touch program> <folder> <zip file> <epoch> <entry>...)
# The entries, relative to the folder, go in in the order given, each stamped with the epoch;
# DOS times are taken in UTC, and no extra fields with owners or other times are written. The
# caller sets the entries' modes.
function(tailsum_pack_zip zip touch folder output epoch)
    execute_process(COMMAND "${touch}" -d "@${epoch}" ${ARGN}
                    WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${output}")
    set(ENV{TZ} UTC0)
    execute_process(COMMAND "${zip}" -X -9 -q "${output}" ${ARGN}
                    WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
