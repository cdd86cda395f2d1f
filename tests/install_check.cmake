# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix and checks that exactly the given
# files land there, each as the build made it, and that the installed program
# runs.
#   cmake -DBUILD_DIR=<dir> -DPREFIX=<dir> -DFILES=<installed=built;...>
#         -DBINDIR=<bin> -P install_check.cmake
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

set(expected "")
foreach(pair IN LISTS FILES)
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${pair}")
    set(installed "${CMAKE_MATCH_1}")
    set(built "${CMAKE_MATCH_2}")
    list(APPEND expected "${installed}")
    if(NOT EXISTS "${PREFIX}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}\n${log}")
    endif()
    file(SHA256 "${built}" want)
    file(SHA256 "${PREFIX}/${installed}" got)
    if(NOT want STREQUAL got)
        message(FATAL_ERROR "${installed} differs from ${built}")
    endif()
endforeach()

file(GLOB_RECURSE found RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "installed: ${found}\nexpected: ${expected}")
endif()

execute_process(
    COMMAND "${PREFIX}/${BINDIR}/datacard"
    INPUT_FILE /dev/null
    RESULT_VARIABLE status
    OUTPUT_VARIABLE card)
if(NOT status EQUAL 0 OR NOT card MATCHES "Your No\\. 0\nYour Name : \n")
    message(FATAL_ERROR "the installed program exited with ${status} and wrote:\n${card}")
endif()
