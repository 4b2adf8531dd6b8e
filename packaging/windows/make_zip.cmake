# SPDX-License-Identifier: GPL-3.0-or-later
# Stages the program and licence for the zip and the installer, and packs the zip, the same
# bytes from every build of one source: fixed modes, every time SOURCE_DATE_EPOCH, the files in
# a fixed order, the DOS times in UTC, and no extra fields with owners or other times.
# cmake -DSOURCE_DIR= -DPROGRAM= -DSTAGE= -DOUTPUT= -DZIP= -DTOUCH= -P make_zip.cmake
include("${SOURCE_DIR}/cmake/SourceDateEpoch.cmake")
include("${SOURCE_DIR}/cmake/ReproducibleZip.cmake")
tailsum_source_date_epoch("${SOURCE_DIR}" epoch)

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/tailsum")
file(COPY_FILE "${PROGRAM}" "${STAGE}/tailsum/tailsum.exe")
file(COPY_FILE "${SOURCE_DIR}/LICENSE" "${STAGE}/tailsum/LICENSE.txt")
file(CHMOD "${STAGE}/tailsum" "${STAGE}/tailsum/tailsum.exe" PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD "${STAGE}/tailsum/LICENSE.txt" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
tailsum_pack_zip("${ZIP}" "${TOUCH}" "${STAGE}" "${OUTPUT}" "${epoch}"
                 tailsum tailsum/LICENSE.txt tailsum/tailsum.exe)
