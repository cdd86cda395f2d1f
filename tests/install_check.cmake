# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix and checks that exactly the files
# of the build's list land there (all but the Debian package's own), each as
# the build made it, and that the installed program runs.
#   cmake -DBUILD_DIR=<dir> -DPREFIX=<dir> -DLIST=<installed_files.txt>
#         [-DRUN=<emulator>] [-DCROSSCOMPILING=<bool>] -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
# The install writes its list of files over the one that the user's own
# install left in the build folder, which uninstalling reads: it goes back.
set(manifest "${BUILD_DIR}/install_manifest.txt")
if(EXISTS "${manifest}")
    file(READ "${manifest}" users_manifest)
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log)
if(DEFINED users_manifest)
    file(WRITE "${manifest}" "${users_manifest}")
else()
    file(REMOVE "${manifest}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed with ${status}:\n${log}")
endif()

file(STRINGS "${LIST}" entries)
if(NOT entries)
    message(FATAL_ERROR "${LIST} lists no file")
endif()
set(expected "")
foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 component)
    list(GET fields 1 installed)
    list(GET fields 2 built)
    if(component STREQUAL "debian")
        continue()
    endif()
    list(APPEND expected "${installed}")
    if(NOT EXISTS "${PREFIX}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}\n${log}")
    endif()
    file(SHA256 "${built}" want)
    file(SHA256 "${PREFIX}/${installed}" got)
    if(NOT want STREQUAL got)
        message(FATAL_ERROR "${installed} differs from ${built}")
    endif()
    if(installed MATCHES "(^|/)datacard(\\.exe)?$")
        set(program "${PREFIX}/${installed}")
    endif()
endforeach()

file(GLOB_RECURSE found RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "installed: ${found}\nexpected: ${expected}")
endif()

# A program built for another machine runs only through its emulator.
if(CROSSCOMPILING AND NOT RUN)
    message(STATUS "cross-built with no emulator: the installed program is not started")
    return()
endif()
set(nothing /dev/null)
if(CMAKE_HOST_WIN32)
    set(nothing NUL)
endif()
execute_process(
    COMMAND ${RUN} "${program}"
    INPUT_FILE ${nothing}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE card)
if(NOT status EQUAL 0 OR NOT card MATCHES "Your No\\. 0\r?\nYour Name : \r?\n")
    message(FATAL_ERROR "the installed program exited with ${status} and wrote:\n${card}")
endif()
