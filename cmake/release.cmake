# SPDX-License-Identifier: MIT
# Makes a release of the commit checked out, in build/release/: every package,
# each by its preset from the commit's files as git archive gives them,
# unpacked afresh in build/release-source/, so that they are the commit's
# whatever the working tree holds; the source archive of those files; and
# their SHA256SUMS.
#   cmake -P cmake/release.cmake
# An unpacked source archive is the commit's files already: its packages are
# built from a copy of them, and no source archive.

# CMake splits a value at a ";", so such a path would name others.
foreach(path IN ITEMS "release.cmake's folder=${CMAKE_CURRENT_LIST_DIR}" "TMPDIR=$ENV{TMPDIR}"
                      "PATH=$ENV{PATH}")
    if(path MATCHES "^([^=]*)=(.*;.*)$")
        message(FATAL_ERROR "refused: ${CMAKE_MATCH_1} holds a \";\", at which CMake would "
                            "split it: ${CMAKE_MATCH_2}")
    endif()
endforeach()
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
set(release "${source}/build/release")
# The release's builds are in the tree they build from, so that the
# checkout's own build folders stay its own.
set(tree "${source}/build/release-source")
file(REMOVE_RECURSE "${release}" "${tree}" "${tree}.git")
file(MAKE_DIRECTORY "${release}" "${tree}")

# No variable of the caller's but where programs and temporary files are
# reaches git or the builds, so that no compiler, flags, git settings or
# GIT_DIR of theirs do.
set(clean env -i "PATH=$ENV{PATH}" "TMPDIR=$ENV{TMPDIR}")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    list(APPEND clean "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
endif()

# The files: the commit's, from a bare clone with no template, which has none
# of the checkout's settings, attributes, replace objects or grafts.
if(EXISTS "${source}/.git")
    set(git ${clean} GIT_CONFIG_NOSYSTEM=1 GIT_ATTR_NOSYSTEM=1 git --no-replace-objects)
    execute_process(COMMAND ${git} -C "${source}" rev-parse --verify "HEAD^{commit}"
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${git} clone -q --bare --shared --template= -- "${source}" "${tree}.git"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${git} -C "${tree}.git" archive --format=tar -o files.tar ${commit}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(ARCHIVE_EXTRACT INPUT "${tree}.git/files.tar" DESTINATION "${tree}")
    message(STATUS "release: commit ${commit}")
else()
    # Every file but the build folders and any git checkout the tree was
    # unpacked in, by sh, for the source's path may hold a pattern's bytes.
    execute_process(COMMAND ${clean} sh -c [[
                        for entry in * .[!.]* ..?*; do
                            case $entry in build | .git) continue ;; esac
                            if [ -e "$entry" ]; then cp -R -- "$entry" "$1/" || exit; fi
                        done]] sh "${tree}"
                    WORKING_DIRECTORY "${source}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()

# The packages, each by its preset.
set(names "")
foreach(preset package package-linux-x86_64 package-linux-aarch64 package-windows)
    message(STATUS "release: ${preset}")
    set(build "${tree}/build/${preset}")
    execute_process(COMMAND ${clean} "${CMAKE_COMMAND}" --preset ${preset} -B "${build}"
                    WORKING_DIRECTORY "${tree}"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${clean} "${CMAKE_COMMAND}" --build "${build}" --target release
                    COMMAND_ERROR_IS_FATAL ANY)
    # Named by sh in the folder, whose path may hold a pattern's bytes, and
    # with no ls, which the caller's settings would quote or colour.
    execute_process(COMMAND ${clean} sh -c [[
                        for name in datacard_*.deb datacard-*.tar.gz datacard-*.zip; do
                            if [ -e "$name" ]; then printf '%s\n' "$name"; fi
                        done]]
                    WORKING_DIRECTORY "${build}"
                    OUTPUT_VARIABLE made OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" made "${made}")
    foreach(name IN LISTS made)
        file(COPY_FILE "${build}/${name}" "${release}/${name}")
        list(APPEND names "${name}")
    endforeach()
endforeach()

# The source archive, beside the .deb and named and dated as it is, by GNU tar
# with every owner, mode, time and order fixed: git 2.39's archive sets no time.
if(EXISTS "${source}/.git")
    set(build "${tree}/build/package")
    include("${build}/CPackConfig.cmake")
    set(name "datacard-${CPACK_PACKAGE_VERSION}")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(epoch STREQUAL "")
        set(epoch ${CPACK_DATACARD_RELEASE_EPOCH})
    endif()
    file(ARCHIVE_EXTRACT INPUT "${tree}.git/files.tar" DESTINATION "${tree}.git/${name}")
    execute_process(COMMAND ${clean} tar -c --format=gnu --sort=name --mtime=@${epoch}
                            --owner=0 --group=0 --numeric-owner --mode=u+w,go-w,a+rX -- ${name}
                    COMMAND ${clean} gzip -9n
                    WORKING_DIRECTORY "${tree}.git"
                    OUTPUT_FILE "${build}/${name}.tar.gz"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(COPY_FILE "${build}/${name}.tar.gz" "${release}/${name}.tar.gz")
    list(APPEND names "${name}.tar.gz")
endif()

list(SORT names)
execute_process(COMMAND ${clean} sha256sum -- ${names}
                WORKING_DIRECTORY "${release}"
                OUTPUT_FILE "${release}/SHA256SUMS"
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "release: in ${release}, with these SHA-256 sums in SHA256SUMS:")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${release}/SHA256SUMS")
