# SPDX-License-Identifier: MIT
# The manual page and the package documents, made from templates so that the
# version and the release date are written once, and where each is installed.

configure_file(man/datacard.1.in datacard.1 @ONLY)
# Renders the page: as text for Windows, and to check it in the suite.
find_program(DATACARD_GROFF groff)

# The release date as a changelog wants it: "Tue, 15 Dec 2026 00:00:00 +0000".
# The weekday by Sakamoto's method, which needs no calendar library.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${DATACARD_RELEASE_DATE}")
if(NOT date)
    message(FATAL_ERROR "DATACARD_RELEASE_DATE must read YYYY-MM-DD: ${DATACARD_RELEASE_DATE}")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR index "${month} - 1")
list(GET offsets ${index} offset)
set(y ${year})
if(month LESS 3)
    math(EXPR y "${year} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
list(GET months ${index} month_name)
set(DATACARD_RELEASE_DATE_RFC2822
    "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000")
configure_file(cmake/changelog.in changelog @ONLY)

if(WIN32)
    # One folder: the program, its license, its notes and its manual as text,
    # where a Windows user has no man command to read the page with.
    install(TARGETS datacard RUNTIME DESTINATION .)
    install(FILES LICENSE NEWS.md DESTINATION .)
    if(DATACARD_GROFF)
        add_custom_command(
            OUTPUT datacard.txt
            COMMAND ${CMAKE_COMMAND} -DGROFF=${DATACARD_GROFF}
                    -DPAGE=${PROJECT_BINARY_DIR}/datacard.1
                    -DTEXT=${PROJECT_BINARY_DIR}/datacard.txt
                    -P ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
            DEPENDS ${PROJECT_BINARY_DIR}/datacard.1 ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
            VERBATIM)
        add_custom_target(manual_text ALL DEPENDS datacard.txt)
        add_dependencies(datacard manual_text)
        install(FILES ${PROJECT_BINARY_DIR}/datacard.txt DESTINATION .)
    else()
        message(STATUS "groff not found: the manual as text is left out of the install")
    endif()
    return()
endif()

install(TARGETS datacard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# Compressed the way Debian wants them: the most, and with no name or time
# stamp in the header, so that the same page gives the same bytes.
find_program(DATACARD_GZIP gzip)
if(DATACARD_GZIP)
    foreach(document datacard.1 changelog)
        add_custom_command(
            OUTPUT ${document}.gz
            COMMAND ${DATACARD_GZIP} -9nkf ${document}
            DEPENDS ${PROJECT_BINARY_DIR}/${document}
            WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
            VERBATIM)
    endforeach()
    add_custom_target(compressed_docs ALL DEPENDS datacard.1.gz changelog.gz)
    # Building the program alone, as the README's install command does, must
    # leave everything the install takes.
    add_dependencies(datacard compressed_docs)
    install(FILES ${PROJECT_BINARY_DIR}/datacard.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    message(STATUS "gzip not found: the manual page and the changelog are installed uncompressed")
    install(FILES ${PROJECT_BINARY_DIR}/datacard.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
