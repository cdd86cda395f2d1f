# SPDX-License-Identifier: MIT
# The manual page and the package documents, made from templates so that the
# version and the release date are written once, and where each is installed.

configure_file(man/datacard.1.in datacard.1 @ONLY)

# Every file an install puts is installed and listed by one call, as
# "component|path under the prefix|the file the build made". The list is
# written to installed_files.txt in the build folder, where the Install test
# and tests/check_packages.sh read it. Each file is logged as it goes in, with
# the folders made for it, so that the uninstall target takes back just
# those, even of an install that fails half-way.
#   datacard_install(COMPONENT FOLDER TARGET target | FILE file [RENAME name]
#                    [EXCLUDE_FROM_ALL])
set(DATACARD_INSTALLED_LIST ${PROJECT_BINARY_DIR}/installed_files.txt)
set(DATACARD_INSTALL_LOG ${PROJECT_BINARY_DIR}/install_log.txt)
function(datacard_install component folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "EXCLUDE_FROM_ALL" "TARGET;FILE;RENAME" "")
    set(options COMPONENT ${component})
    if(arg_EXCLUDE_FROM_ALL)
        list(APPEND options EXCLUDE_FROM_ALL)
    endif()
    if(arg_TARGET)
        set(built $<TARGET_FILE:${arg_TARGET}>)
        set(name $<TARGET_FILE_NAME:${arg_TARGET}>)
    else()
        set(built ${arg_FILE})
        cmake_path(GET built FILENAME name)
        if(arg_RENAME)
            set(name ${arg_RENAME})
        endif()
    endif()
    set(log "set(LOG [[${DATACARD_INSTALL_LOG}]])
             set(FOLDER [[${folder}]])
             include([[${PROJECT_SOURCE_DIR}/cmake/install_log.cmake]])")
    install(CODE "block()\nset(NAME \"\")\n${log}\nendblock()" ${options})
    if(arg_TARGET)
        install(TARGETS ${arg_TARGET} RUNTIME DESTINATION ${folder} ${options})
    else()
        install(FILES ${built} DESTINATION ${folder} RENAME ${name} ${options})
    endif()
    install(CODE "block()\nset(NAME [[${name}]])\n${log}\nendblock()" ${options})
    set(path ${folder}/${name})
    if(folder STREQUAL ".")
        set(path ${name})
    endif()
    set_property(GLOBAL APPEND_STRING PROPERTY datacard_installed "${component}|${path}|${built}\n")
endfunction()
# Renders the page: as text for Windows, and to check it in the suite.
find_program(DATACARD_GROFF groff)

add_custom_target(uninstall COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/uninstall.sh ${DATACARD_INSTALL_LOG}
                  VERBATIM)

if(WIN32)
    # One folder: the program, its license, its notes and its manual as text,
    # where a Windows user has no man command to read the page with; each
    # text file with Windows' line ends.
    datacard_install(Unspecified . TARGET datacard)
    # Copies; neither file holds an @NAME@ for @ONLY to replace.
    foreach(text LICENSE NEWS.md)
        configure_file(${text} windows/${text} @ONLY NEWLINE_STYLE CRLF)
        datacard_install(Unspecified . FILE ${PROJECT_BINARY_DIR}/windows/${text})
    endforeach()
    if(DATACARD_GROFF)
        add_custom_command(
            OUTPUT windows/datacard.txt
            COMMAND ${CMAKE_COMMAND} -DGROFF=${DATACARD_GROFF} -DPAGE=${PROJECT_BINARY_DIR}/datacard.1
                    -DTEXT=${PROJECT_BINARY_DIR}/windows/datacard.txt
                    -P ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
            DEPENDS ${PROJECT_BINARY_DIR}/datacard.1 ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
            VERBATIM)
        add_custom_target(manual_text ALL DEPENDS windows/datacard.txt)
        add_dependencies(datacard manual_text)
        datacard_install(Unspecified . FILE ${PROJECT_BINARY_DIR}/windows/datacard.txt)
    else()
        message(STATUS "groff not found: the manual as text is left out of the install")
    endif()
else()
    # The changelog is Debian's: only the .deb installs it (see below).
    configure_file(cmake/changelog.in changelog @ONLY)

    datacard_install(Unspecified ${CMAKE_INSTALL_BINDIR} TARGET datacard)
    datacard_install(Unspecified ${CMAKE_INSTALL_DOCDIR} FILE ${PROJECT_SOURCE_DIR}/NEWS.md)
    # The .deb carries the license as Debian's copyright file instead, so it
    # leaves this component out, as can a packager whose package takes the
    # license from the source tree.
    datacard_install(license ${CMAKE_INSTALL_DOCDIR} FILE ${PROJECT_SOURCE_DIR}/LICENSE)

    # Compressed the way Debian wants them: the most, and with no name or
    # time stamp in the header, so that the same page gives the same bytes.
    foreach(document datacard.1 changelog)
        add_custom_command(
            OUTPUT ${document}.gz
            COMMAND gzip -9nkf ${document}
            DEPENDS ${PROJECT_BINARY_DIR}/${document}
            WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
            VERBATIM)
    endforeach()
    add_custom_target(compressed_docs ALL DEPENDS datacard.1.gz changelog.gz)
    # Building the program alone, as the README's install command does,
    # must leave everything the install takes.
    add_dependencies(datacard compressed_docs)
    datacard_install(Unspecified ${CMAKE_INSTALL_MANDIR}/man1
                     FILE ${PROJECT_BINARY_DIR}/datacard.1.gz)

    # What only a Debian package has; no plain install writes them.
    datacard_install(debian ${CMAKE_INSTALL_DOCDIR} FILE ${PROJECT_SOURCE_DIR}/LICENSE
                     RENAME copyright EXCLUDE_FROM_ALL)
    datacard_install(debian ${CMAKE_INSTALL_DOCDIR} FILE ${PROJECT_BINARY_DIR}/changelog.gz
                     EXCLUDE_FROM_ALL)
    # What only a Linux archive has, at its top: the script that installs the
    # unpacked archive into a prefix and writes there how to remove it.
    # It writes the uninstall's take_back into the uninstall.sh it leaves.
    if(DATACARD_STATIC)
        file(READ cmake/uninstall.sh DATACARD_TAKE_BACK)
        string(REGEX MATCH "take_back\\(\\) {\n.*\n}" DATACARD_TAKE_BACK "${DATACARD_TAKE_BACK}")
        configure_file(cmake/archive_install.sh install.sh @ONLY)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS cmake/uninstall.sh)
        datacard_install(archive . FILE ${PROJECT_BINARY_DIR}/install.sh EXCLUDE_FROM_ALL)
    endif()
endif()
get_property(installed GLOBAL PROPERTY datacard_installed)
file(GENERATE OUTPUT ${DATACARD_INSTALLED_LIST} CONTENT "${installed}")
