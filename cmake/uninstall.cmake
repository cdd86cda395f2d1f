# SPDX-License-Identifier: MIT
# Removes what an install of this build put, from whatever prefix: the files
# CMake listed in the build folder (install_manifest.txt, or for an install of
# one component install_manifest_COMPONENT.txt), then each folder of RECORD,
# which the install made (cmake/install_folders.cmake), that is left empty. A
# folder that holds anything else stays, and stays in the record; a list goes
# with its files.
#   cmake -DBUILD_DIR=<dir> -DRECORD=<install_folders.txt> -P uninstall.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB manifests "${BUILD_DIR}/install_manifest*.txt")
if(NOT manifests)
    message(FATAL_ERROR "no install_manifest.txt in ${BUILD_DIR}: nothing was installed from this "
                        "build folder")
endif()
foreach(manifest IN LISTS manifests)
    file(STRINGS "${manifest}" files)
    foreach(file IN LISTS files)
        if(EXISTS "${file}" OR IS_SYMLINK "${file}")
            message(STATUS "Removing: ${file}")
            file(REMOVE "${file}")
        endif()
    endforeach()
    file(REMOVE "${manifest}")
endforeach()
set(folders "")
if(EXISTS "${RECORD}")
    file(STRINGS "${RECORD}" folders)
endif()
set(kept "")
foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${folder}")
        continue()
    endif()
    file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
    if(entries)
        list(APPEND kept "${folder}")
    else()
        message(STATUS "Removing: ${folder}/")
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()
if(kept)
    list(JOIN kept "\n" text)
    file(WRITE "${RECORD}" "${text}\n")
else()
    file(REMOVE "${RECORD}")
endif()
