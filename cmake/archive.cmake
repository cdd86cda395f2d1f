# SPDX-License-Identifier: MIT
# Installs a build, stripped, into a folder named as the archive, with the
# license, which a plain install leaves out, and packs the files CMake
# recorded there in name order, where CPack's follow the file system's
# listing. A Linux archive holds its own folders too, the top one and OWN,
# relative to the top; a prefix's folders are not its own. Run it in the
# folder to stage in:
#   cmake -DBUILD_DIR=<dir> -DNAME=<name> -DFORMAT=<gnutar|zip> -DARCHIVE=<file>
#         [-DOWN=<folder>] -P archive.cmake
set(here "${CMAKE_CURRENT_BINARY_DIR}")
# A package that failed would otherwise lie under the name of one that had not.
set(partial "${ARCHIVE}.partial")
file(REMOVE "${ARCHIVE}" "${partial}")
file(REMOVE_RECURSE "${here}/${NAME}")
# The stage is the prefix itself, wherever a caller's DESTDIR points.
unset(ENV{DESTDIR})
# The plain install, then the license, each with its own record.
set(install "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${here}/${NAME}" --strip)
execute_process(COMMAND ${install} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${install} --component license OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
# Read as UTF-8, or a path's bytes past ASCII would split it.
file(STRINGS "${BUILD_DIR}/install_manifest.txt" installed ENCODING UTF-8)
file(STRINGS "${BUILD_DIR}/install_manifest_license.txt" license ENCODING UTF-8)
set(files "")
foreach(file IN LISTS installed license)
    # A file at the top is recorded under the prefix's "./".
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${here}")
    cmake_path(NORMAL_PATH file)
    list(APPEND files "${file}")
endforeach()
if(FORMAT STREQUAL "gnutar")
    # Unpacked by root, an entry gives its folder 755 under any umask; but tar
    # sets the mode and owner of a folder already there to the entry's, so a
    # prefix's own, /usr/local/bin of mode 2775 say, has none. GNU tar packs
    # a folder alone, where CMake would bring its files in the listing's order.
    set(entries ${files} "${NAME}" "${NAME}/${OWN}")
    list(SORT entries)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(time "--mtime=@$ENV{SOURCE_DATE_EPOCH}")
    endif()
    unset(ENV{TAR_OPTIONS})
    unset(ENV{GZIP})
    execute_process(COMMAND tar --create --no-recursion --format=gnu --owner=0 --group=0
                                --numeric-owner ${time} -- ${entries}
                    COMMAND gzip -9n
                    OUTPUT_FILE "${partial}" COMMAND_ERROR_IS_FATAL ANY)
else()
    # Files only: a folder would bring its listing's order.
    list(SORT files)
    file(ARCHIVE_CREATE OUTPUT "${partial}" PATHS ${files} FORMAT ${FORMAT})
endif()
file(RENAME "${partial}" "${ARCHIVE}")
