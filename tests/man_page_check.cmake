# SPDX-License-Identifier: MIT
# Checks the manual page with one tool, GROFF with every warning on or MANDOC
# linting at every level, and that the page carries the build's date and
# nothing left unconfigured. Any message fails it, but mandoc's about its
# database of the machine's manuals.
#   cmake -DGROFF=<groff> | -DMANDOC=<mandoc> -DPAGE=<page> -DDATE=<Month D, YYYY>
#         -P man_page_check.cmake
foreach(tool GROFF MANDOC)
    if(DEFINED ${tool} AND NOT ${tool})
        string(TOLOWER ${tool} tool)
        message("skipped: no ${tool} was found when the build was configured")
        return()
    endif()
endforeach()
if(GROFF)
    execute_process(COMMAND "${GROFF}" -mdoc -ww -z "${PAGE}"
                    RESULT_VARIABLE status ERROR_VARIABLE warnings)
else()
    # Status 1 is for messages at the lowest levels, which the ones left show.
    execute_process(COMMAND "${MANDOC}" -Tlint -W base "${PAGE}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE warnings ERROR_VARIABLE warnings)
    if(status EQUAL 1)
        set(status 0)
    endif()
    string(REGEX REPLACE "[^\n]*(mandoc\\.db|referenced manual not found)[^\n]*\n" ""
           warnings "${warnings}")
endif()
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${GROFF}${MANDOC} exited with ${status} on ${PAGE}:\n${warnings}")
endif()
file(STRINGS "${PAGE}" date REGEX "^\\.Dd ")
if(NOT date STREQUAL ".Dd ${DATE}")
    message(FATAL_ERROR "the .Dd line does not carry the date ${DATE}: ${date}")
endif()
file(STRINGS "${PAGE}" unconfigured REGEX "@[A-Z_]+@")
if(NOT unconfigured STREQUAL "")
    message(FATAL_ERROR "left unconfigured in ${PAGE}: ${unconfigured}")
endif()
