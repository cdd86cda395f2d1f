# SPDX-License-Identifier: MIT
# The commit this tree holds, as commit_time (seconds since 1970) and
# commit_hash: as a packager names it in DATACARD_COMMIT; from commit.txt in a
# source archive, where git archive writes them (export-subst in
# .gitattributes); else from git, where the tree is the top of its own
# checkout, which sets commit_checkout. A tree copied into another checkout
# is not that checkout's commit. Where none is known, commit_time is empty
# and commit_unknown says why.
set(DATACARD_COMMIT "" CACHE STRING "The commit of the source, as \"<seconds since 1970> <hash>\"")

# Sets commit_time and commit_hash from TEXT, which WHERE holds, written as
# git log -1 --format='%ct %H' writes it, or stops and names it as malformed.
macro(datacard_read_commit text where)
    string(STRIP "${text}" commit)
    set(commit_hash "")
    if(commit MATCHES "^([0-9]+) ([0-9a-f]+)$")
        set(commit_time ${CMAKE_MATCH_1})
        set(commit_hash ${CMAKE_MATCH_2})
    endif()
    # A hash in full, SHA-1's or SHA-256's.
    string(LENGTH "${commit_hash}" length)
    if(NOT length EQUAL 40 AND NOT length EQUAL 64)
        message(FATAL_ERROR "${where} is malformed: \"${commit}\" is not \"<seconds since 1970> "
                            "<hash>\", as git log -1 --format='%ct %H' writes it")
    endif()
endmacro()

block(SCOPE_FOR VARIABLES PROPAGATE commit_time commit_hash commit_checkout commit_unknown)
set(commit_checkout FALSE)
set(commit_time "")
set(commit_hash "")
set(commit_unknown "")
file(READ "${CMAKE_CURRENT_LIST_DIR}/commit.txt" text)
if(NOT DATACARD_COMMIT STREQUAL "")
    datacard_read_commit("${DATACARD_COMMIT}" DATACARD_COMMIT)
elseif(NOT text MATCHES "^\\$Format:")
    datacard_read_commit("${text}" "${CMAKE_CURRENT_LIST_DIR}/commit.txt")
else()
    # git names the tree's folder within its checkout: nothing, at the top.
    # Replace objects would name another commit's time and files as HEAD's.
    cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH top)
    set(git git --no-replace-objects -c log.showSignature=false)
    # In the C locale, whose words tell "no checkout" from a refusal.
    set(locale "$ENV{LC_ALL}")
    set(ENV{LC_ALL} C)
    execute_process(COMMAND ${git} rev-parse --show-prefix --show-toplevel
                    WORKING_DIRECTORY "${top}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE prefix ERROR_VARIABLE refusal
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    set(ENV{LC_ALL} "${locale}")
    # git's own words wherever the tree has a .git, which may be broken.
    if(failed AND NOT EXISTS "${top}/.git"
       AND (failed MATCHES "[^0-9]" OR refusal MATCHES "not a git repository"))
        set(commit_unknown "It is neither a git checkout nor a source archive made by git archive.")
    elseif(failed MATCHES "[^0-9]")
        set(commit_unknown "git, which names a checkout's commit, could not start: ${failed}.")
    elseif(failed)
        set(commit_unknown "git refused to read its checkout:\n${refusal}")
    elseif(NOT prefix MATCHES "^\n")
        string(REGEX REPLACE "^.*\n" "" outer "${prefix}")
        set(commit_unknown "It is inside the git checkout ${outer}, whose commit is not its own.")
    else()
        set(commit_checkout TRUE)
        execute_process(COMMAND ${git} log -1 "--format=%ct %H"
                        WORKING_DIRECTORY "${top}"
                        RESULT_VARIABLE failed OUTPUT_VARIABLE commit ERROR_VARIABLE refusal
                        ERROR_STRIP_TRAILING_WHITESPACE)
        if(failed)
            set(commit_unknown "git could not name the commit of its checkout:\n${refusal}")
        else()
            datacard_read_commit("${commit}" "git's name of HEAD")
        endif()
        if(NOT CMAKE_SCRIPT_MODE_FILE)
            # git's record of HEAD, of the branch it is on and of the packed
            # branches, so that a new commit or checkout configures again.
            execute_process(COMMAND ${git} symbolic-ref -q HEAD
                            WORKING_DIRECTORY "${top}"
                            OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE)
            set(paths HEAD packed-refs reftable/tables.list)
            if(branch)
                list(APPEND paths ${branch})
            endif()
            list(TRANSFORM paths PREPEND "--git-path;")
            execute_process(COMMAND ${git} rev-parse ${paths}
                            WORKING_DIRECTORY "${top}"
                            OUTPUT_VARIABLE records OUTPUT_STRIP_TRAILING_WHITESPACE)
            string(REPLACE "\n" ";" records "${records}")
            if(branch)
                # A commit to a branch that only packed-refs held writes the
                # branch's file anew, which changes the folder it is written in.
                list(GET records -1 record)
                cmake_path(GET record PARENT_PATH folder)
                list(APPEND records "${folder}")
            endif()
            foreach(record IN LISTS records)
                cmake_path(ABSOLUTE_PATH record BASE_DIRECTORY "${top}")
                # A build would configure again each time for a file that is not there.
                if(EXISTS "${record}")
                    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${record}")
                endif()
            endforeach()
        endif()
    endif()
endif()
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${CMAKE_CURRENT_LIST_DIR}/commit.txt")
endif()
endblock()
