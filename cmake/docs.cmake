# SPDX-License-Identifier: MIT
# The manual page and the package documents, made from templates so that the
# version and the release date are written once, and where each is installed.

configure_file(man/datacard.1.in datacard.1 @ONLY)

# CMake installs elsewhere than DESTDIR names where it holds a "\" or starts
# with "~", and a relative one from the folder it runs in, which the uninstall
# cannot know; its record, install_manifest.txt, splits the prefix at a ";" or
# a line break. So such an install is refused before it writes anything.
install(CODE [[
    if(CMAKE_HOST_UNIX AND NOT "$ENV{DESTDIR}" MATCHES "^(/[^\\]*)?$")
        message(FATAL_ERROR "refused: DESTDIR must be an absolute path with no \\ "
                            "for CMake to install where it names: $ENV{DESTDIR}")
    endif()
    # CMake takes the / off a prefix of /, which then installs to /bin and so on.
    if(CMAKE_HOST_UNIX AND NOT CMAKE_INSTALL_PREFIX MATCHES "^(/[^\\;\n]*)?$")
        message(FATAL_ERROR "refused: the prefix must be an absolute path with no \\, ; "
                            "or line break for CMake to record the install: "
                            "${CMAKE_INSTALL_PREFIX}")
    endif()
]] ALL_COMPONENTS)

# CMake makes a missing folder under the installer's umask, which under 077
# hides it from everyone else, DIRECTORY_PERMISSIONS or not; so each folder
# the install is to put files in is made first, and every folder that makes
# is given 755, as install -d gives it. A folder that was there keeps its mode.
function(datacard_install_folders)
    foreach(folder IN LISTS ARGN)
        string(CONFIGURE [[
            if(CMAKE_HOST_UNIX)
                set(folder [==[@folder@]==])
                if(NOT IS_ABSOLUTE "${folder}")
                    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
                endif()
                set(folder "$ENV{DESTDIR}${folder}")
                set(there "${folder}")
                while(NOT EXISTS "${there}")
                    cmake_path(GET there PARENT_PATH there)
                endwhile()
                file(MAKE_DIRECTORY "${folder}")
                while(NOT folder STREQUAL there)
                    file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
                         OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
                    cmake_path(GET folder PARENT_PATH folder)
                endwhile()
            endif()]] code @ONLY)
        install(CODE "${code}" ALL_COMPONENTS)
    endforeach()
endfunction()

# Renders the page: as text for Windows, and to check it in the suite.
find_program(DATACARD_GROFF groff)

add_custom_target(uninstall COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/uninstall.sh
                                       ${PROJECT_BINARY_DIR}/install_manifest.txt
                  VERBATIM)

# The license is each distribution's to place by its own rule (Debian's
# copyright, Fedora's %license, Arch's licenses folder), so a plain install
# leaves it out; the archives add this component, the .deb its copyright.
if(WIN32)
    # One folder: the program, its notes and its manual as text, where a
    # Windows user has no man command to read the page with, and the zip's
    # license; each text file with Windows' line ends.
    datacard_install_folders(.)
    install(TARGETS datacard DESTINATION .)
    # Copies; neither file holds an @NAME@ for @ONLY to replace.
    foreach(text LICENSE NEWS.md)
        configure_file(${text} windows/${text} @ONLY NEWLINE_STYLE CRLF)
    endforeach()
    install(FILES ${PROJECT_BINARY_DIR}/windows/NEWS.md DESTINATION .)
    install(FILES ${PROJECT_BINARY_DIR}/windows/LICENSE DESTINATION . COMPONENT license
            EXCLUDE_FROM_ALL)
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
        install(FILES ${PROJECT_BINARY_DIR}/windows/datacard.txt DESTINATION .)
    else()
        message(STATUS "groff not found: the manual as text is left out of the install")
    endif()
else()
    # The changelog is Debian's: only the .deb installs it (see below).
    configure_file(cmake/changelog.in changelog @ONLY)

    datacard_install_folders(${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DOCDIR} ${CMAKE_INSTALL_MANDIR}/man1)
    install(TARGETS datacard DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT license EXCLUDE_FROM_ALL)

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
    install(FILES ${PROJECT_BINARY_DIR}/datacard.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    # What only a Debian package has; no plain install writes them.
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright COMPONENT debian
            EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
            COMPONENT debian EXCLUDE_FROM_ALL)
endif()
