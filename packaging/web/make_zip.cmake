# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the assembled page into the zip for hosting, the same bytes from every build of one
# source: every file readable by all and stamped SOURCE_DATE_EPOCH, in the order given. The
# files are packed from a copy, so the page's own keep their times for a server's caching.
# cmake -DSOURCE_DIR= -DPAGE= -DSTAGE= -DOUTPUT= -DZIP= -DTOUCH= -DENTRIES=a,b -P make_zip.cmake
include("${SOURCE_DIR}/cmake/SourceDateEpoch.cmake")
include("${SOURCE_DIR}/cmake/ReproducibleZip.cmake")
tailsum_source_date_epoch("${SOURCE_DIR}" epoch)

string(REPLACE "," ";" entries "${ENTRIES}")
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
foreach(entry IN LISTS entries)
    file(COPY_FILE "${PAGE}/${entry}" "${STAGE}/${entry}")
    file(CHMOD "${STAGE}/${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
tailsum_pack_zip("${ZIP}" "${TOUCH}" "${STAGE}" "${OUTPUT}" "${epoch}" ${entries})
