# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's service worker with the build's key: the version and a hash of the files it
# keeps, in their order, each by name and content.
# cmake -DPAGE= -DTEMPLATE= -DVERSION= -DFILES=a,b -P service_worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(listing "")
set(quoted "")
foreach(file IN LISTS files)
    file(SHA256 "${PAGE}/${file}" digest)
    string(APPEND listing "${file} ${digest}\n")
    list(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 TAILSUM_FILES_HASH "${listing}")
string(SUBSTRING "${TAILSUM_FILES_HASH}" 0 16 TAILSUM_FILES_HASH)
set(TAILSUM_VERSION "${VERSION}")
list(JOIN quoted ", " TAILSUM_CACHED_FILES)
configure_file("${TEMPLATE}" "${PAGE}/service-worker.js" @ONLY NEWLINE_STYLE UNIX)
