# SPDX-License-Identifier: MIT
# Installs a build, stripped, into a folder named as the archive, and packs it
# with its entries in name order, where CPack's follow the file system's
# listing. Run it in the folder to stage in:
#   cmake -DBUILD_DIR=<dir> -DNAME=<name> -DFORMAT=<gnutar|zip> -DARCHIVE=<file>
#         -P archive.cmake
set(here "${CMAKE_CURRENT_BINARY_DIR}")
file(REMOVE_RECURSE "${here}/${NAME}")
# What every install puts, and then what only an archive has.
set(install "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${here}/${NAME}" --strip)
execute_process(COMMAND ${install} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${install} --component archive OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
# Files only, in name order: a folder would bring its listing's order. They
# come from the build's list, as the path to them may hold a pattern's bytes.
# Every component but the Debian package's own.
file(STRINGS "${BUILD_DIR}/installed_files.txt" entries)
list(FILTER entries EXCLUDE REGEX "^debian[|]")
set(files "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[^|]*[|]([^|]*)[|].*" "${NAME}/\\1" file "${entry}")
    list(APPEND files "${file}")
endforeach()
list(SORT files)
if(FORMAT STREQUAL "gnutar")
    set(compression COMPRESSION GZip)
endif()
file(REMOVE "${ARCHIVE}")
file(ARCHIVE_CREATE OUTPUT "${ARCHIVE}" PATHS ${files} FORMAT ${FORMAT} ${compression})
