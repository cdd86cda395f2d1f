# SPDX-License-Identifier: MIT
# Run by an install from this build folder around each file it puts: before,
# with no NAME, it makes the folders missing on the way to FOLDER, adding each
# to LOG once made; after, it adds FOLDER/NAME. LOG is what cmake/uninstall.sh
# reads: absolute paths with DESTDIR in front, one a line.
# A relative prefix or DESTDIR is a path from the folder the install runs in,
# and the prefix is made absolute before DESTDIR goes in front, as CMake does.
set(path "${CMAKE_INSTALL_PREFIX}/${FOLDER}")
cmake_path(ABSOLUTE_PATH path NORMALIZE)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    string(REGEX REPLACE "^[A-Za-z]:" "" path "${path}")
    set(path "$ENV{DESTDIR}${path}")
    cmake_path(ABSOLUTE_PATH path NORMALIZE)
endif()
string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
function(datacard_log path)
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\n" "\\n" path "${path}")
    file(APPEND "${LOG}" "${path}\n")
endfunction()
# Parents first; logged only once made, so that a failure logs none it did not make.
function(datacard_make folder)
    if(IS_DIRECTORY "${folder}")
        return()
    endif()
    cmake_path(GET folder PARENT_PATH parent)
    if(NOT parent STREQUAL folder)
        datacard_make("${parent}")
    endif()
    file(MAKE_DIRECTORY "${folder}")
    datacard_log("${folder}/")
endfunction()
if(NAME STREQUAL "")
    datacard_make("${path}")
else()
    datacard_log("${path}/${NAME}")
endif()
