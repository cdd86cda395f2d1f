# SPDX-License-Identifier: MIT
# Makes every package of a release, each by its workflow preset in
# build/PRESET/, and gathers them in build/release/ with their SHA-256 sums in
# SHA256SUMS; the list of those presets is this one, which
#   cmake -DLIST=ON -P cmake/release.cmake
# prints, a line each, for scripts that look at a release. It runs as
#   cmake -P cmake/release.cmake
# Every package carries the commit's time in SOURCE_DATE_EPOCH, so that
# whoever builds the commit gets the same bytes: cmake/commit.cmake finds it.
# A variable set by the caller wins.
set(presets package package-linux-x86_64 package-linux-aarch64 package-windows)
if(LIST)
    foreach(preset IN LISTS presets)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${preset}")
    endforeach()
    return()
endif()

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
if(EXISTS "${source}/.git")
    # The source archive is made from the commit, and the other packages from
    # the tree: they match only while the tree's tracked files are the
    # commit's. Files git does not track go in no package.
    execute_process(
        COMMAND git status --porcelain --untracked-files=no
        WORKING_DIRECTORY "${source}"
        OUTPUT_VARIABLE changed
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    if(NOT changed STREQUAL "")
        string(REPLACE "\n" "\n  " changed "  ${changed}")
        message(FATAL_ERROR "the tracked files differ from the commit, so the packages would not "
                            "match the source archive; commit or stash them first:\n${changed}")
    endif()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/commit.cmake")
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
message(STATUS "release: SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
# Each configured afresh, so that nothing cached by an earlier build (another
# toolchain, say) finds its way into a release; and an earlier release's
# packages, of another version say, go first, so that those left are this
# one's. They are gathered into one folder with their checksums, as
# sha256sum -c reads them.
set(packages datacard_*.deb datacard-*.tar.gz datacard-*.zip)
set(release "${source}/build/release")
file(REMOVE_RECURSE "${release}")
file(MAKE_DIRECTORY "${release}")
set(names "")
foreach(preset IN LISTS presets)
    message(STATUS "release: ${preset}")
    list(TRANSFORM packages PREPEND "${source}/build/${preset}/" OUTPUT_VARIABLE globs)
    file(GLOB made LIST_DIRECTORIES false ${globs})
    if(made)
        file(REMOVE ${made})
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --workflow --preset "${preset}" --fresh
        WORKING_DIRECTORY "${source}"
        COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB made LIST_DIRECTORIES false ${globs})
    foreach(package IN LISTS made)
        cmake_path(GET package FILENAME name)
        file(COPY_FILE "${package}" "${release}/${name}")
        list(APPEND names "${name}")
    endforeach()
endforeach()
list(SORT names)
execute_process(
    COMMAND sha256sum -- ${names}
    WORKING_DIRECTORY "${release}"
    OUTPUT_FILE "${release}/SHA256SUMS"
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "release: in ${release}, with these SHA-256 sums in SHA256SUMS:")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${release}/SHA256SUMS")
