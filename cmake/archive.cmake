# SPDX-License-Identifier: MIT
# Installs a build, stripped, into a folder named as the archive, and packs
# that folder with its entries in name order. CPack's archive generators take
# the order from the file system's listing, which differs from one file system
# to another, and so would the bytes. With SOURCE_DATE_EPOCH set, CMake gives
# every entry that time, access and change times included, which a zip keeps.
# Run it in the folder to stage in:
#   cmake -DBUILD_DIR=<dir> -DNAME=<name> -DFORMAT=<gnutar|zip> -DARCHIVE=<file>
#         -P archive.cmake
set(here "${CMAKE_CURRENT_BINARY_DIR}")
file(REMOVE_RECURSE "${here}/${NAME}")
# What every install puts, and then what only an archive has.
set(install "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${here}/${NAME}" --strip)
execute_process(COMMAND ${install} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${install} --component archive OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
# file(GLOB) gives names in lexicographic order. Files only: a folder named
# here would bring in its contents in the listing's order.
file(GLOB_RECURSE files RELATIVE "${here}" LIST_DIRECTORIES false "${here}/${NAME}/*")
if(FORMAT STREQUAL "gnutar")
    set(compression COMPRESSION GZip)
endif()
file(REMOVE "${ARCHIVE}")
file(ARCHIVE_CREATE OUTPUT "${ARCHIVE}" PATHS ${files} FORMAT ${FORMAT} ${compression})
