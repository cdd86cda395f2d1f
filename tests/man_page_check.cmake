# SPDX-License-Identifier: MIT
# Renders the manual page with every groff warning on, and checks that its
# prologue carries the project's version and its release date as mdoc writes
# one, and nothing was left unconfigured.
# groff exits 0 even when it warns, so any line on standard error is the failure.
#   cmake -DGROFF=<groff> -DPAGE=<page> -DVERSION=<version> -DDATE=<Month D, YYYY>
#         -P man_page_check.cmake
if(NOT GROFF)
    message(FATAL_ERROR "groff was not found when the build was configured")
endif()
execute_process(
    COMMAND "${GROFF}" -mdoc -ww -z "${PAGE}"
    RESULT_VARIABLE status
    ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff exited with ${status} on ${PAGE}:\n${warnings}")
endif()
file(STRINGS "${PAGE}" date REGEX "^\\.Dd ")
if(NOT date STREQUAL ".Dd ${DATE}")
    message(FATAL_ERROR "the .Dd line does not carry the release date ${DATE}: ${date}")
endif()
file(STRINGS "${PAGE}" os REGEX "^\\.Os ")
string(REPLACE "." "\\." version "${VERSION}")
if(NOT os MATCHES "^\\.Os datacard ${version}$")
    message(FATAL_ERROR "the .Os line does not carry version ${VERSION}: ${os}")
endif()
file(STRINGS "${PAGE}" unconfigured REGEX "@[A-Z_]+@")
if(NOT unconfigured STREQUAL "")
    message(FATAL_ERROR "left unconfigured in ${PAGE}: ${unconfigured}")
endif()
