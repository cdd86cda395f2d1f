# SPDX-License-Identifier: MIT
# Renders the manual page with every groff warning on. groff exits 0 even when
# it warns, so any line on standard error is the failure.
#   cmake -DGROFF=<groff> -DPAGE=<page> -P man_page_check.cmake
if(NOT GROFF)
    message(FATAL_ERROR "groff was not found when the build was configured")
endif()
execute_process(
    COMMAND "${GROFF}" -man -ww -z "${PAGE}"
    RESULT_VARIABLE status
    ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff exited with ${status} on ${PAGE}:\n${warnings}")
endif()
