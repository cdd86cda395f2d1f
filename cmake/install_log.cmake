# SPDX-License-Identifier: MIT
# Run by every install from this build folder, which adds to LOG, as absolute
# paths with DESTDIR in front: with STEP=folders, before it puts a file, the
# folders missing on the way to each of FOLDERS, each ending in "/"; with
# STEP=files, after the last, the files it wrote. cmake/uninstall.cmake reads
# it. CMake's install_manifest.txt will not do: it holds only the last
# install's files, without DESTDIR, and no folder.
# A relative prefix or DESTDIR is a path from the folder the install runs in.
set(entries "")
if(STEP STREQUAL "folders")
    set(prefix "${CMAKE_INSTALL_PREFIX}")
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        # As CMake puts the files: a Windows drive goes.
        string(REGEX REPLACE "^[A-Za-z]:" "" prefix "${prefix}")
    endif()
    foreach(folder IN LISTS FOLDERS)
        if(NOT IS_ABSOLUTE "${folder}")
            set(folder "${prefix}/${folder}")
        endif()
        set(path "$ENV{DESTDIR}${folder}")
        cmake_path(ABSOLUTE_PATH path NORMALIZE)
        string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
        set(parent "")
        # A missing root (a Windows drive) is its own parent.
        while(NOT IS_DIRECTORY "${path}" AND NOT path STREQUAL parent)
            list(APPEND entries "${path}/")
            set(parent "${path}")
            cmake_path(GET parent PARENT_PATH path)
        endwhile()
    endforeach()
else()
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        set(path "$ENV{DESTDIR}${file}")
        cmake_path(ABSOLUTE_PATH path NORMALIZE)
        list(APPEND entries "${path}")
    endforeach()
endif()
if(NOT entries)
    return()
endif()
if(EXISTS "${LOG}")
    file(STRINGS "${LOG}" logged)
    list(PREPEND entries ${logged})
endif()
list(REMOVE_DUPLICATES entries)
list(JOIN entries "\n" text)
file(WRITE "${LOG}" "${text}\n")
