# SPDX-License-Identifier: MIT
# The manual page and the package documents, made from templates so that the
# version and the release date are written once, and where each is installed.

configure_file(man/datacard.1.in datacard.1 @ONLY)
# Renders the page: as text for Windows, and to check it in the suite.
find_program(DATACARD_GROFF groff)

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

# The changelog is Debian's: only the .deb installs it (see below).
configure_file(cmake/changelog.in changelog @ONLY)

install(TARGETS datacard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The .deb carries the license as Debian's copyright file instead, so it
# leaves this component out.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT license)

# Compressed the way Debian wants them: the most, and with no name or time
# stamp in the header, so that the same page gives the same bytes.
find_program(DATACARD_GZIP gzip)
if(DATACARD_GZIP)
    set(suffix .gz)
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
else()
    message(STATUS "gzip not found: the manual page and the changelog are installed uncompressed")
    set(suffix "")
endif()
install(FILES ${PROJECT_BINARY_DIR}/datacard.1${suffix} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What only a Debian package has; no plain install writes them.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_BINARY_DIR}/changelog${suffix} DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
