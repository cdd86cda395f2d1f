# SPDX-License-Identifier: MIT
# The manual page and the package documents, made from templates so that the
# version and the release date are written once, and where each is installed.

configure_file(man/datacard.1.in datacard.1 @ONLY)

# Every file an install puts, listed beside the rule that installs it, as
# "component|path under the prefix|the file the build made". The list is
# written to installed_files.txt in the build folder, where the Install test
# and tests/check_packages.sh read it.
set(DATACARD_INSTALLED_LIST ${PROJECT_BINARY_DIR}/installed_files.txt)
set(installed "")
function(datacard_listed component path built)
    set(installed "${installed}${component}|${path}|${built}\n" PARENT_SCOPE)
endfunction()
# Renders the page: as text for Windows, and to check it in the suite.
find_program(DATACARD_GROFF groff)

# The install notes the folders it makes, and the project's own, before it
# puts a file; the uninstall target removes the files the install listed and
# then those folders, each if it is left empty.
if(WIN32)
    set(folders .)
    set(own "")
else()
    set(folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
    set(own ${CMAKE_INSTALL_DOCDIR})
endif()
set(record ${PROJECT_BINARY_DIR}/install_folders.txt)
install(CODE "block()
    set(RECORD [[${record}]])
    set(FOLDERS [[${folders}]])
    set(OWN [[${own}]])
    include([[${PROJECT_SOURCE_DIR}/cmake/install_folders.cmake]])
endblock()" ALL_COMPONENTS)
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
            -DRECORD=${record} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
    VERBATIM)

if(WIN32)
    # One folder: the program, its license, its notes and its manual as text,
    # where a Windows user has no man command to read the page with; each
    # text file with Windows' line ends.
    install(TARGETS datacard RUNTIME DESTINATION .)
    datacard_listed(Unspecified $<TARGET_FILE_NAME:datacard> $<TARGET_FILE:datacard>)
    set(texts LICENSE NEWS.md)
    if(DATACARD_GROFF)
        list(APPEND texts datacard.txt)
    else()
        message(STATUS "groff not found: the manual as text is left out of the install")
    endif()
    foreach(text IN LISTS texts)
        if(text STREQUAL "datacard.txt")
            set(from ${PROJECT_BINARY_DIR}/datacard.1)
            set(groff -DGROFF=${DATACARD_GROFF})
        else()
            set(from ${PROJECT_SOURCE_DIR}/${text})
            set(groff "")
        endif()
        add_custom_command(
            OUTPUT windows/${text}
            COMMAND ${CMAKE_COMMAND} ${groff} -DIN=${from}
                    -DOUT=${PROJECT_BINARY_DIR}/windows/${text}
                    -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
            DEPENDS ${from} ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
            VERBATIM)
        list(APPEND windows_texts windows/${text})
        install(FILES ${PROJECT_BINARY_DIR}/windows/${text} DESTINATION .)
        datacard_listed(Unspecified ${text} ${PROJECT_BINARY_DIR}/windows/${text})
    endforeach()
    add_custom_target(windows_texts ALL DEPENDS ${windows_texts})
    add_dependencies(datacard windows_texts)
    file(GENERATE OUTPUT ${DATACARD_INSTALLED_LIST} CONTENT "${installed}")
    return()
endif()

# The changelog is Debian's: only the .deb installs it (see below). It gives
# the release date as RFC 2822 does, which CMake writes only for the time in
# SOURCE_DATE_EPOCH: so that variable holds the release day, counted in days
# from 1970 by the civil calendar, for that one call.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date
       "${DATACARD_RELEASE_DATE}")
if(NOT date)
    message(FATAL_ERROR "DATACARD_RELEASE_DATE is not YYYY-MM-DD: ${DATACARD_RELEASE_DATE}")
endif()
set(year ${CMAKE_MATCH_1})
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
# The year counted from March, so that a leap day ends it.
if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
endif()
math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
math(EXPR seconds "(${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${day_of_year} - 719468) * 86400")
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${seconds})
string(TIMESTAMP DATACARD_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
configure_file(cmake/changelog.in changelog @ONLY)

install(TARGETS datacard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
datacard_listed(Unspecified ${CMAKE_INSTALL_BINDIR}/datacard $<TARGET_FILE:datacard>)
install(FILES NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
datacard_listed(Unspecified ${CMAKE_INSTALL_DOCDIR}/NEWS.md ${PROJECT_SOURCE_DIR}/NEWS.md)
# The .deb carries the license as Debian's copyright file instead, so it
# leaves this component out, as can a packager whose package takes the
# license from the source tree.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT license)
datacard_listed(license ${CMAKE_INSTALL_DOCDIR}/LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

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
datacard_listed(Unspecified ${CMAKE_INSTALL_MANDIR}/man1/datacard.1${suffix}
                ${PROJECT_BINARY_DIR}/datacard.1${suffix})

# What only a Debian package has; no plain install writes them.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright
        COMPONENT debian EXCLUDE_FROM_ALL)
datacard_listed(debian ${CMAKE_INSTALL_DOCDIR}/copyright ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${PROJECT_BINARY_DIR}/changelog${suffix} DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
datacard_listed(debian ${CMAKE_INSTALL_DOCDIR}/changelog${suffix}
                ${PROJECT_BINARY_DIR}/changelog${suffix})
file(GENERATE OUTPUT ${DATACARD_INSTALLED_LIST} CONTENT "${installed}")
