# SPDX-License-Identifier: MIT
# The commit this tree holds, as commit_time (seconds since 1970) and
# commit_hash: from commit.txt in a source archive, where git archive writes
# them (export-subst in .gitattributes), and from git in a checkout.
file(READ "${CMAKE_CURRENT_LIST_DIR}/commit.txt" commit)
if(NOT commit MATCHES "^([0-9]+) ([0-9a-f]+)")
    execute_process(COMMAND git log -1 "--format=%ct %H"
                    WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}"
                    OUTPUT_VARIABLE commit ERROR_QUIET)
endif()
if(NOT commit MATCHES "^([0-9]+) ([0-9a-f]+)")
    message(FATAL_ERROR "neither a git checkout with git installed nor a source archive made by "
                        "git archive, so the commit, and with it the version, is unknown")
endif()
set(commit_time ${CMAKE_MATCH_1})
set(commit_hash ${CMAKE_MATCH_2})
