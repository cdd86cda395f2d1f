# SPDX-License-Identifier: MIT
# Checks the manual page with one tool: GROFF renders it with every warning
# on, and the prologue must carry the date the build gives and nothing left
# unconfigured; MANDOC lints it at every level. Either tool's message fails it,
# but mandoc's about the manuals its database holds, which are the machine's.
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
    execute_process(COMMAND "${MANDOC}" -Tlint -W base "${PAGE}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE warnings ERROR_VARIABLE warnings)
    string(REGEX REPLACE "[^\n]*(mandoc\\.db|referenced manual not found)[^\n]*\n" ""
           warnings "${warnings}")
    if(status EQUAL 1 AND warnings STREQUAL "")
        set(status 0)
    endif()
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
