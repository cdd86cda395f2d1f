# SPDX-License-Identifier: MIT
# Renders the manual page as plain text for the Windows zip, lines ended in
# CR LF; groff exits 0 even when it warns, so any warning fails the build.
#   cmake -DGROFF=<groff> -DPAGE=<page> -DTEXT=<output> -P manual_text.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
    COMMAND "${GROFF}" -mdoc -Tascii -P-cbou "${PAGE}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE text
    ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff exited with ${status} on ${PAGE}:\n${warnings}")
endif()
# The page was configured with @ONLY, which left no @NAME@ in it to replace.
file(CONFIGURE OUTPUT "${TEXT}" CONTENT "${text}" @ONLY NEWLINE_STYLE CRLF)
