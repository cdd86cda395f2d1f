# SPDX-License-Identifier: MIT
# Packages, made with CPack: a source archive of exactly the files under
# version control; on Linux a binary archive and a Debian package; for Windows
# a zip. With SOURCE_DATE_EPOCH set, CPack stamps every entry with that time,
# so that one commit gives the same package bytes wherever it is built.

# The files under version control, copied afresh at every build of the
# target, so that the source archive holds neither build output nor strays.
add_custom_target(source_tree
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
            -DDEST=${PROJECT_BINARY_DIR}/source-tree
            -P ${PROJECT_SOURCE_DIR}/cmake/source_tree.cmake
    VERBATIM)

set(CPACK_PACKAGE_NAME datacard)
set(CPACK_PACKAGE_VENDOR "the datacard authors")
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
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" platform)
set(CPACK_PACKAGE_FILE_NAME "datacard-${PROJECT_VERSION}-${platform}")
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "datacard-${PROJECT_VERSION}")
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "${PROJECT_BINARY_DIR}/source-tree;/")
# The tree holds only what version control tracks, so nothing is left out.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Directories in the packages get the usual mode, whatever the umask of the
# machine that builds them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
