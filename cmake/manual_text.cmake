# SPDX-License-Identifier: MIT
# Renders the manual page as plain text: no bold, underline or overstrike.
#   cmake -DGROFF=<groff> -DPAGE=<page> -DTEXT=<output> -P manual_text.cmake
execute_process(
    COMMAND "${GROFF}" -man -Tascii -P-cbou "${PAGE}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE text
    ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff exited with ${status} on ${PAGE}:\n${warnings}")
endif()
file(WRITE "${TEXT}" "${text}")
