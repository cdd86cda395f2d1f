# SPDX-License-Identifier: MIT
# Packages, made by the release target; each package preset makes one kind.
# On Linux: the Debian package, made by CPack, with the program linked as
# Debian links it; or an archive holding a static program. For Windows: a
# zip. The archives are made by archive.cmake, the source archive by git.

if(WIN32 OR DATACARD_STATIC)
    # Unpacked, one folder named as the archive holds what the install puts:
    # for Windows the program and its documents, on Linux bin/ and share/.
    string(TOLOWER "datacard-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" name)
    if(WIN32)
        set(archive ${name}.zip)
        set(format zip)
    else()
        set(archive ${name}.tar.gz)
        set(format gnutar)
    endif()
    set(pack ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DNAME=${name} -DFORMAT=${format}
             -DARCHIVE=${PROJECT_BINARY_DIR}/${archive} -P ${PROJECT_SOURCE_DIR}/cmake/archive.cmake)
    set(stage ${PROJECT_BINARY_DIR}/archive-stage)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME datacard)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_CONTACT "${DATACARD_MAINTAINER}")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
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
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Debian's copyright and changelog in place of LICENSE, in one package.
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL Unspecified debian)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    include(CPack)
    set(pack ${CMAKE_CPACK_COMMAND} --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
    set(stage ${PROJECT_BINARY_DIR})
endif()
file(MAKE_DIRECTORY ${stage})

# Packers take owners and modes from the files they pack and write their own
# files under the umask, and a zip records local times. So the packages are
# made as Debian's package builder makes them: under umask 022 and fakeroot
# (owner root whoever builds), and in UTC. With SOURCE_DATE_EPOCH set, every
# entry bears that time, and one commit gives the same bytes from any builder.
find_program(DATACARD_FAKEROOT fakeroot)
if(WIN32 AND NOT DATACARD_GROFF)
    # A plain install may do without the manual as text; the zip may not.
    add_custom_target(release
        COMMAND ${CMAKE_COMMAND} -E echo "the zip needs groff for the manual as text (Debian: groff-base)"
        COMMAND ${CMAKE_COMMAND} -E false)
elseif(CMAKE_HOST_UNIX AND DATACARD_FAKEROOT)
    add_custom_target(release
        COMMAND sh -c [[umask 022 && exec "$@"]] sh
                ${DATACARD_FAKEROOT} ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C ${pack}
        WORKING_DIRECTORY ${stage}
        VERBATIM)
    add_dependencies(release datacard)
else()
    add_custom_target(release
        COMMAND ${CMAKE_COMMAND} -E echo "the release needs a POSIX shell and fakeroot (Debian: fakeroot)"
        COMMAND ${CMAKE_COMMAND} -E false)
endif()

# Exactly the files of the commit, with its time, whatever the builder's git
# settings would change, and compressed by gzip, not by what those settings
# name. An unpacked source archive is no git checkout and makes none: it is
# the source archive already.
find_program(DATACARD_GIT git)
if(DATACARD_GIT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    add_custom_target(source_archive
        COMMAND ${DATACARD_GIT} -c tar.umask=022 -c core.autocrlf=false -c "tar.tar.gz.command=gzip -9n"
                archive --format=tar.gz --prefix=datacard-${PROJECT_VERSION}/
                -o ${PROJECT_BINARY_DIR}/datacard-${PROJECT_VERSION}.tar.gz HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        VERBATIM)
else()
    add_custom_target(source_archive
        COMMAND ${CMAKE_COMMAND} -E echo "not a git checkout: no source archive is made")
endif()
