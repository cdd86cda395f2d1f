# SPDX-License-Identifier: MIT
# Renders the manual page with every groff warning on, and checks that its
# title line carries the project's version and nothing was left unconfigured.
# groff exits 0 even when it warns, so any line on standard error is the failure.
#   cmake -DGROFF=<groff> -DPAGE=<page> -DVERSION=<version> -P man_page_check.cmake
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
file(STRINGS "${PAGE}" title REGEX "^\\.TH ")
string(REPLACE "." "\\." version "${VERSION}")
if(NOT title MATCHES "^\\.TH DATACARD 1 [0-9]+-[0-9]+-[0-9]+ \"datacard ${version}\" ")
    message(FATAL_ERROR "the title line does not carry version ${VERSION}: ${title}")
endif()
file(STRINGS "${PAGE}" unconfigured REGEX "@[A-Z_]+@")
if(unconfigured)
    message(FATAL_ERROR "left unconfigured in ${PAGE}: ${unconfigured}")
endif()
