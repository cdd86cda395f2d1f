# SPDX-License-Identifier: MIT
# Writes a text file for the Windows zip, every line ended in CR LF as
# Windows' own editors expect; with GROFF, the input is the manual page,
# rendered as plain text: no bold, underline or overstrike.
#   cmake -DIN=<file> -DOUT=<file> [-DGROFF=<groff>] -P windows_text.cmake
if(GROFF)
    execute_process(
        COMMAND "${GROFF}" -mdoc -Tascii -P-cbou "${IN}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE text
        ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "groff exited with ${status} on ${IN}:\n${warnings}")
    endif()
else()
    file(READ "${IN}" text)
endif()
# A checkout may hold the file with CR LF already.
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
