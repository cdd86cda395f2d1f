# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix and checks that exactly the files
# of the build's list land there (all but the Debian package's own), each as
# the build made it, and that the installed program runs. Then installs and
# uninstalls (the uninstall target) in prefixes that hold folders before the
# install, and checks that each is left as it was.
#   cmake -DBUILD_DIR=<dir> -DPREFIX=<dir> -DLIST=<installed_files.txt>
#         [-DRUN=<emulator>] [-DCROSSCOMPILING=<bool>] -P install_check.cmake

cmake_minimum_required(VERSION 3.25)
# The installs here write their lists over those that the user's own install
# left in the build folder, which uninstalling reads: they go back.
set(kept_lists "${BUILD_DIR}/install_manifest.txt" "${BUILD_DIR}/install_manifest_Unspecified.txt"
               "${BUILD_DIR}/install_folders.txt")
function(save_lists)
    foreach(list IN LISTS kept_lists)
        if(EXISTS "${list}")
            file(COPY_FILE "${list}" "${list}.saved")
        endif()
    endforeach()
endfunction()
function(restore_lists)
    foreach(list IN LISTS kept_lists)
        if(EXISTS "${list}.saved")
            file(RENAME "${list}.saved" "${list}")
        else()
            file(REMOVE "${list}")
        endif()
    endforeach()
endfunction()
# Sets `failure` to what went wrong, if anything.
function(install_into prefix)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${ARGN}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE log
        ERROR_VARIABLE log)
    set(log "${log}" PARENT_SCOPE)
    if(NOT status EQUAL 0)
        set(failure "cmake --install failed with ${status}:\n${log}" PARENT_SCOPE)
    endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
save_lists()
install_into("${PREFIX}")
restore_lists()
if(failure)
    message(FATAL_ERROR "${failure}")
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
else()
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
endif()

# Each case: a name; the folders under the case's root that exist before the
# install; the prefix, under that root; how many installs come before the
# uninstall; a file put in between, as another program's; and the one
# component installed, if not all.
set(cases
    "an empty share/man, as /usr/local has, stays|share/man|.|1||"
    "a prefix that the install made goes|.|opt/datacard|1||"
    "a second install keeps the first's folders for the uninstall|share/man|.|2||"
    "a folder that another program's file went into stays|.|.|1|bin/other|"
    "a packager's install of all but the license goes too|share/man|.|1||Unspecified")
# The folders and files under `root`, sorted, into `variable`.
function(tree root variable)
    file(GLOB_RECURSE entries RELATIVE "${root}" LIST_DIRECTORIES true "${root}/*")
    list(SORT entries)
    set(${variable} "${entries}" PARENT_SCOPE)
endfunction()
set(failures "")
save_lists()
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 before)
    list(GET fields 2 prefix)
    list(GET fields 3 installs)
    list(GET fields 4 other)
    list(GET fields 5 component)
    set(only "")
    if(component)
        set(only --component ${component})
    endif()
    set(root "${PREFIX}-uninstall")
    file(REMOVE_RECURSE "${root}")
    # Nothing of the user's own install may be in the case's lists.
    file(REMOVE ${kept_lists})
    file(MAKE_DIRECTORY "${root}/${before}")
    set(prefix "${root}/${prefix}")
    foreach(i RANGE 1 ${installs})
        install_into("${prefix}" ${only})
    endforeach()
    if(other)
        file(TOUCH "${prefix}/${other}")
    endif()
    tree("${prefix}" installed)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target uninstall
        RESULT_VARIABLE status
        OUTPUT_VARIABLE log
        ERROR_VARIABLE log)
    tree("${root}" left)
    # What must be left: the folders there before, and the other file with
    # the folders on its way.
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}/${before}")
    if(other)
        get_filename_component(folder "${prefix}/${other}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(TOUCH "${prefix}/${other}")
    endif()
    tree("${root}" expected)
    if(failure)
        list(APPEND failures "${name}: ${failure}")
    elseif(NOT status EQUAL 0)
        list(APPEND failures "${name}: the uninstall failed with ${status}:\n${log}")
    elseif(NOT left STREQUAL expected)
        list(JOIN installed ", " installed)
        list(JOIN left ", " left)
        list(JOIN expected ", " expected)
        list(APPEND failures "${name}: installed ${installed}\n  left ${left}\n  expected ${expected}")
    endif()
    file(REMOVE_RECURSE "${root}")
    set(failure "")
endforeach()
restore_lists()
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
