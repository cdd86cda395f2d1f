# SPDX-License-Identifier: MIT
# Run by the install before it puts any file: adds to the build folder's
# record of folders (RECORD) each folder that the install is about to make,
# the ones missing on the way to each of FOLDERS, and the project's own
# folders (OWN), which go at the uninstall whoever made them. CMake's own
# install_manifest.txt lists only the files, and an empty folder that was
# there before the install is no uninstall's to remove. Folders are relative
# to the prefix, and listed children first, for cmake/uninstall.cmake.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(made "")
if(EXISTS "${RECORD}")
    # An earlier install into the same prefix made them, even if this one
    # finds them there.
    file(STRINGS "${RECORD}" made)
endif()
# The full path of `folder` under the prefix, into `path`.
macro(under_prefix folder)
    if(IS_ABSOLUTE "${folder}")
        set(path "$ENV{DESTDIR}${folder}")
    else()
        set(path "${root}/${folder}")
    endif()
    cmake_path(NORMAL_PATH path)
    string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
endmacro()
foreach(folder IN LISTS FOLDERS)
    under_prefix("${folder}")
    while(NOT IS_DIRECTORY "${path}")
        list(APPEND made "${path}")
        cmake_path(GET path PARENT_PATH path)
    endwhile()
endforeach()
foreach(folder IN LISTS OWN)
    under_prefix("${folder}")
    list(APPEND made "${path}")
endforeach()
list(REMOVE_DUPLICATES made)
list(SORT made ORDER DESCENDING)
list(JOIN made "\n" text)
file(WRITE "${RECORD}" "${text}\n")
