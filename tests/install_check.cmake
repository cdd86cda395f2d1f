# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix and checks that the program and the
# manual page land where GNUInstallDirs puts them, as the files that were built,
# and that the installed program runs.
#   cmake -DBUILD_DIR=<dir> -DPREFIX=<dir> -DPROGRAM=<built binary>
#         -DPAGE=<man page source> -DBINDIR=<bin> -DMANDIR=<man> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed with ${status}:\n${log}")
endif()

function(expect_copy source installed)
    if(NOT EXISTS "${installed}")
        message(FATAL_ERROR "not installed: ${installed}\n${log}")
    endif()
    file(SHA256 "${source}" want)
    file(SHA256 "${installed}" got)
    if(NOT want STREQUAL got)
        message(FATAL_ERROR "${installed} differs from ${source}")
    endif()
endfunction()

expect_copy("${PROGRAM}" "${PREFIX}/${BINDIR}/datacard")
expect_copy("${PAGE}" "${PREFIX}/${MANDIR}/man1/datacard.1")

execute_process(
    COMMAND "${PREFIX}/${BINDIR}/datacard"
    INPUT_FILE /dev/null
    RESULT_VARIABLE status
    OUTPUT_VARIABLE card)
if(NOT status EQUAL 0 OR NOT card MATCHES "Your No\\. 0\nYour Name : \n")
    message(FATAL_ERROR "the installed program exited with ${status} and wrote:\n${card}")
endif()
