# SPDX-License-Identifier: MIT
# Makes every package of a release, each by its workflow preset in
# build/PRESET/; the list of those presets is this one:
#   cmake -P cmake/release.cmake
# In a git checkout, SOURCE_DATE_EPOCH defaults to the commit's time, so that
# whoever builds the commit gets the same bytes.
set(presets package package-linux-x86_64 package-linux-aarch64 package-windows)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND EXISTS "${source}/.git")
    execute_process(
        COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY "${source}"
        OUTPUT_VARIABLE epoch
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# Each configured afresh, so that nothing cached by an earlier build (another
# toolchain, say) finds its way into a release.
foreach(preset IN LISTS presets)
    message(STATUS "release: ${preset}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --workflow --preset "${preset}" --fresh
        WORKING_DIRECTORY "${source}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
