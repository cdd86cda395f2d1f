# SPDX-License-Identifier: MIT
# The commit this tree holds, as commit_time (seconds since 1970) and
# commit_hash: as a packager names it in DATACARD_COMMIT; from commit.txt in a
# source archive, where git archive writes them (export-subst in
# .gitattributes); else from git, where the tree is the top of its own
# checkout, which sets commit_checkout. A tree copied into another checkout
# is not that checkout's commit.
set(DATACARD_COMMIT "" CACHE STRING "The commit of the source, as \"<seconds since 1970> <hash>\"")
file(READ "${CMAKE_CURRENT_LIST_DIR}/commit.txt" commit)
set(commit_checkout FALSE)
if(NOT DATACARD_COMMIT STREQUAL "")
    set(commit "${DATACARD_COMMIT}")
elseif(NOT commit MATCHES "^[0-9]+ [0-9a-f]+")
    # git names the tree's folder within its checkout: nothing, at the top.
    cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH top)
    execute_process(COMMAND git rev-parse --show-prefix WORKING_DIRECTORY "${top}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE prefix ERROR_QUIET)
    if(NOT failed AND prefix STREQUAL "\n")
        execute_process(COMMAND git log -1 "--format=%ct %H" WORKING_DIRECTORY "${top}"
                        OUTPUT_VARIABLE commit ERROR_QUIET)
        set(commit_checkout TRUE)
    endif()
endif()
if(NOT commit MATCHES "^([0-9]+) ([0-9a-f]+)")
    message(FATAL_ERROR "the commit, and with it the version, is unknown: this tree is neither the "
                        "top of a git checkout, with git installed, nor a source archive made by git "
                        "archive; name it with -DDATACARD_COMMIT=\"<seconds since 1970> <hash>\"")
endif()
set(commit_time ${CMAKE_MATCH_1})
set(commit_hash ${CMAKE_MATCH_2})
