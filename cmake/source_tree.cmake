# SPDX-License-Identifier: MIT
# Copies the files git tracks into DEST, which it empties first. Outside a git
# checkout (an unpacked source archive, say) every file but the build folder is
# copied instead, which is what the archive held.
#   cmake -DSOURCE=<dir> -DDEST=<dir> -P source_tree.cmake
file(REMOVE_RECURSE "${DEST}")
find_program(GIT git)
set(files "")
if(GIT AND EXISTS "${SOURCE}/.git")
    execute_process(
        COMMAND "${GIT}" -C "${SOURCE}" -c core.quotepath=off ls-files
        RESULT_VARIABLE status
        OUTPUT_VARIABLE listing
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "git ls-files failed: ${error}")
    endif()
    # One name a line; no name holds a semicolon or a line break.
    string(REPLACE "\n" ";" files "${listing}")
else()
    file(GLOB_RECURSE files RELATIVE "${SOURCE}" LIST_DIRECTORIES false "${SOURCE}/*")
    list(FILTER files EXCLUDE REGEX "^build/")
endif()
foreach(file IN LISTS files)
    get_filename_component(dir "${file}" DIRECTORY)
    file(COPY "${SOURCE}/${file}" DESTINATION "${DEST}/${dir}")
endforeach()
