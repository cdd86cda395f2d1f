# SPDX-License-Identifier: MIT
# The release target makes one package: the .deb by CPack, or by
# archive.cmake a Linux archive of a static program or the Windows zip.

if(WIN32 OR DATACARD_STATIC)
    # One folder, named as the archive, holds what the install puts.
    string(TOLOWER "datacard-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" name)
    if(WIN32)
        set(archive ${name}.zip)
        set(format zip)
    else()
        set(archive ${name}.tar.gz)
        set(format gnutar)
    endif()
    set(pack ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DNAME=${name} -DFORMAT=${format}
             -DARCHIVE=${PROJECT_BINARY_DIR}/${archive} -DOWN=${CMAKE_INSTALL_DOCDIR} -P ${PROJECT_SOURCE_DIR}/cmake/archive.cmake)
    set(stage ${PROJECT_BINARY_DIR}/archive-stage)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    # release.cmake dates the source archive by it, as the packages are.
    set(CPACK_DATACARD_RELEASE_EPOCH ${DATACARD_RELEASE_EPOCH})
    set(CPACK_PACKAGE_CONTACT "${DATACARD_MAINTAINER}")
    set(CPACK_PACKAGE_DESCRIPTION [[
datacard is a small interactive console program. It greets the user with
two banner lines, asks for a number and a name, and answers with a personal
data card: the number, the name, and an age, a height and a weight, which
are never asked for and so always show zero.

It reads standard input and writes standard output, takes no options and
keeps nothing between runs. Write and read errors are reported and end in a
failing exit status.]])
    set(CPACK_STRIP_FILES ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The plain install with Debian's copyright and changelog, in one package.
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL Unspecified debian)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    include(CPack)
    set(pack ${CMAKE_CPACK_COMMAND} --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
    set(stage ${PROJECT_BINARY_DIR})
endif()
file(MAKE_DIRECTORY ${stage})

# Packers take owners and modes from the files and write under the umask, and
# a zip records local times; so they run as Debian's package builder does,
# under umask 022, fakeroot and UTC, and entries bear SOURCE_DATE_EPOCH, the
# caller's or the release's day. A path of any UTF-8 bytes needs a UTF-8 locale.
find_program(DATACARD_FAKEROOT fakeroot)
if(WIN32 AND NOT DATACARD_GROFF)
    # A plain install may do without the manual as text; the zip may not.
    set(lacking "groff for the zip's manual as text (Debian: groff-base)")
elseif(NOT CMAKE_HOST_UNIX OR NOT DATACARD_FAKEROOT)
    set(lacking "a POSIX shell and fakeroot (Debian: fakeroot)")
elseif(NOT (WIN32 OR DATACARD_STATIC) AND PROJECT_BINARY_DIR MATCHES "[][*?]")
    # CPack's Debian generator reads the path as a pattern, and would pack nothing.
    set(lacking "a build folder whose path holds no [, ], * or ?")
endif()
if(lacking)
    add_custom_target(release
        COMMAND ${CMAKE_COMMAND} -E echo "the release needs ${lacking}"
        COMMAND ${CMAKE_COMMAND} -E false)
else()
    add_custom_target(release
        COMMAND sh -c [[umask 022 && export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$1} && shift && exec "$@"]]
                sh ${DATACARD_RELEASE_EPOCH}
                ${DATACARD_FAKEROOT} ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C.UTF-8 ${pack}
        WORKING_DIRECTORY ${stage}
        VERBATIM)
    add_dependencies(release datacard)
endif()
