# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix and checks that exactly the files
# of the build's list land there (all but the packages' own), each as
# the build made it, and that the installed program runs. Then installs, into
# one prefix or more, staged under DESTDIR or not, beside folders and another
# install that were there before, and uninstalls (the uninstall target)
# twice: the first leaves everything as it was, the second finds nothing to
# remove.
#   cmake -DBUILD_DIR=<dir> -DPREFIX=<dir> -DLIST=<installed_files.txt>
#         [-DRUN=<emulator>] [-DCROSSCOMPILING=<bool>] -P install_check.cmake

cmake_minimum_required(VERSION 3.25)
# The installs here write over the lists that the user's own install left in
# the build folder, and add to its log, which uninstalling reads: they go
# back.
set(kept_lists "${BUILD_DIR}/install_manifest.txt" "${BUILD_DIR}/install_manifest_Unspecified.txt"
               "${BUILD_DIR}/install_log.txt")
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
# Installs into `prefix`, under DESTDIR `stage` if not empty, from `folder`,
# where the install runs; sets `failure` to what went wrong, if anything.
function(install_into folder prefix stage)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${stage}"
                "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${ARGN}
        WORKING_DIRECTORY "${folder}"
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
install_into("${BUILD_DIR}" "${PREFIX}" "")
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
    if(component MATCHES "^(debian|archive)$")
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

# Each case: a name; the folders under the case's root that are there
# before, comma-separated; the prefix, under that root, of an install that is
# not this build folder's (a distribution's, say), made before; this build
# folder's installs, in turn, each a prefix or STAGE:PREFIX for one staged
# under DESTDIR=STAGE; a file put after them, as another program's; and the
# one component installed, if not all. Paths are under the root, and a stage
# is named from it, as a packager's relative DESTDIR is.
set(cases
    "an empty share/man, as /usr/local has, stays|share/man||.||"
    "a prefix that the install made goes|||opt/datacard||"
    "a second install keeps the first's folders for the uninstall|share/man||.,.||"
    "a folder that another program's file went into stays|||.|bin/other|"
    "a packager's install of all but the license goes too|share/man||.||Unspecified"
    "a staged install leaves the installed files at its prefix|||usr|stage:usr||"
    "a staged install and one at the same prefix both go|||usr,stage:usr||"
    "the stage's folders that were there stay|stage/usr/share/man||stage:usr||"
    "installs into two prefixes both go|||one,two||")
# The folders and files under `root`, sorted, into `variable`.
function(tree root variable)
    file(GLOB_RECURSE entries RELATIVE "${root}" LIST_DIRECTORIES true "${root}/*")
    list(SORT entries)
    set(${variable} "${entries}" PARENT_SCOPE)
endfunction()
# Runs the uninstall target, into `status` and `log`.
function(uninstall)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target uninstall
        RESULT_VARIABLE status
        OUTPUT_VARIABLE log
        ERROR_VARIABLE log)
    set(status "${status}" PARENT_SCOPE)
    set(log "${log}" PARENT_SCOPE)
endfunction()
set(failures "")
save_lists()
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 before)
    list(GET fields 2 foreign)
    list(GET fields 3 installs)
    list(GET fields 4 other)
    list(GET fields 5 component)
    string(REPLACE "," ";" before "${before}")
    string(REPLACE "," ";" installs "${installs}")
    set(only "")
    if(component)
        set(only --component ${component})
    endif()
    set(root "${PREFIX}-uninstall")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}")
    foreach(folder IN LISTS before)
        file(MAKE_DIRECTORY "${root}/${folder}")
    endforeach()
    if(foreign)
        install_into("${root}" "${root}/${foreign}" "")
    endif()
    # Nothing of the user's own install, nor of the other install, may be in
    # the case's lists.
    file(REMOVE ${kept_lists})
    tree("${root}" expected)
    # The other program's file, with the folders on its way, must be left.
    if(other)
        set(path "${other}")
        while(NOT path STREQUAL "")
            list(APPEND expected "${path}")
            cmake_path(GET path PARENT_PATH path)
        endwhile()
        list(REMOVE_DUPLICATES expected)
        list(SORT expected)
    endif()
    foreach(install IN LISTS installs)
        if(install MATCHES "^(.*):(.*)$")
            set(stage "${CMAKE_MATCH_1}")
            set(prefix "${CMAKE_MATCH_2}")
        else()
            set(stage "")
            set(prefix "${install}")
        endif()
        install_into("${root}" "${root}/${prefix}" "${stage}" ${only})
    endforeach()
    if(other)
        file(TOUCH "${root}/${other}")
    endif()
    tree("${root}" installed)
    uninstall()
    tree("${root}" left)
    set(first_status "${status}")
    set(first_log "${log}")
    uninstall()
    tree("${root}" left_again)
    if(failure)
        list(APPEND failures "${name}: ${failure}")
    elseif(NOT first_status EQUAL 0)
        list(APPEND failures "${name}: the uninstall failed with ${first_status}:\n${first_log}")
    elseif(NOT left STREQUAL expected)
        list(JOIN installed ", " installed)
        list(JOIN left ", " left)
        list(JOIN expected ", " expected)
        list(APPEND failures "${name}: installed ${installed}\n  left ${left}\n  expected ${expected}")
    elseif(NOT status EQUAL 0 OR NOT log MATCHES "Nothing to remove" OR NOT left_again STREQUAL left)
        list(APPEND failures "${name}: the second uninstall exited with ${status} and wrote:\n${log}")
    endif()
    file(REMOVE_RECURSE "${root}")
    set(failure "")
endforeach()
restore_lists()
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
