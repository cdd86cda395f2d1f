# SPDX-License-Identifier: MIT
# Makes every package of a release, each by its preset in build/PRESET/, and
# gathers them in build/release/ with their SHA-256 sums in SHA256SUMS:
#   cmake -P cmake/release.cmake
# Each carries the commit's time in SOURCE_DATE_EPOCH, unless the caller set
# it, so that whoever builds the commit gets the same bytes.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
if(EXISTS "${source}/.git")
    # The packages are made from the tree, the source archive from the
    # commit: they match only while the tracked files are the commit's.
    execute_process(COMMAND git status --porcelain --untracked-files=no
                    WORKING_DIRECTORY "${source}"
                    OUTPUT_VARIABLE changed
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT changed STREQUAL "")
        message(FATAL_ERROR "the tracked files differ from the commit, so the packages would not "
                            "match the source archive; commit or stash them first:\n${changed}")
    endif()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/commit.cmake")
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
message(STATUS "release: SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
set(release "${source}/build/release")
file(REMOVE_RECURSE "${release}")
file(MAKE_DIRECTORY "${release}")
set(names "")
foreach(preset package package-linux-x86_64 package-linux-aarch64 package-windows)
    message(STATUS "release: ${preset}")
    # Built afresh, so that nothing an earlier build cached or made goes in.
    file(REMOVE_RECURSE "${source}/build/${preset}")
    foreach(step "--preset;${preset}" "--build;--preset;${preset}")
        execute_process(COMMAND "${CMAKE_COMMAND}" ${step}
                        WORKING_DIRECTORY "${source}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    # Matched by sh in the folder: the source's path may hold a pattern's bytes.
    execute_process(COMMAND sh -c "ls -1 -- datacard_*.deb datacard-*.tar.gz datacard-*.zip 2>/dev/null"
                    WORKING_DIRECTORY "${source}/build/${preset}"
                    OUTPUT_VARIABLE made OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" made "${made}")
    foreach(name IN LISTS made)
        file(COPY_FILE "${source}/build/${preset}/${name}" "${release}/${name}")
        list(APPEND names "${name}")
    endforeach()
endforeach()
list(SORT names)
execute_process(COMMAND sha256sum -- ${names}
                WORKING_DIRECTORY "${release}"
                OUTPUT_FILE "${release}/SHA256SUMS"
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "release: in ${release}, with these SHA-256 sums in SHA256SUMS:")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${release}/SHA256SUMS")
