# SPDX-License-Identifier: MIT
# Makes a release of the commit checked out, in build/release/: its source
# archive by git archive, and every package, each by its preset from that
# archive's files unpacked afresh in build/release-source/, so that they are
# the commit's whatever the working tree holds; and their SHA256SUMS.
#   cmake -P cmake/release.cmake
# An unpacked source archive is the commit's files already: its packages are
# built from a copy of them, and no source archive. A tree whose commit is
# unknown makes no release.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
if(DEFINED DATACARD_COMMIT)
    message(FATAL_ERROR "refused: a release is of the files of the commit checked out, or of "
                        "a source archive unpacked, and DATACARD_COMMIT would name another; "
                        "check that commit out (git worktree add FOLDER COMMIT) and make its "
                        "release there, without DATACARD_COMMIT")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/commit.cmake")
if(commit_time STREQUAL "")
    message(FATAL_ERROR "refused: the commit of ${source} is unknown, and a release is one "
                        "commit's: make it in a git checkout of the commit, or in its source "
                        "archive unpacked. ${commit_unknown}")
endif()
# No variable of the caller's but where programs and temporary files are
# reaches git or the builds, so that no compiler, flags or git settings of
# theirs do.
set(clean env -i "PATH=$ENV{PATH}" "TMPDIR=$ENV{TMPDIR}")
set(release "${source}/build/release")
# The release's builds are in the tree they build from, so that the
# checkout's own build folders stay its own.
set(tree "${source}/build/release-source")
file(REMOVE_RECURSE "${release}" "${tree}")
file(MAKE_DIRECTORY "${release}" "${tree}")
if(commit_checkout)
    # A bare clone with no template has none of the checkout's settings,
    # attributes, replace objects or grafts; the builder's go with the
    # environment, the system's by git's.
    set(clone "${tree}.git")
    file(REMOVE_RECURSE "${clone}")
    execute_process(COMMAND git clone -q --bare --shared --template= -- "${source}" "${clone}"
                    COMMAND_ERROR_IS_FATAL ANY)
    set(archive ${clean} GIT_CONFIG_NOSYSTEM=1 GIT_ATTR_NOSYSTEM=1
                git --no-replace-objects -C "${clone}"
                -c tar.umask=022 -c "tar.tar.gz.command=gzip -9n" archive ${commit_hash})
    execute_process(COMMAND ${archive} --format=tar -o "${clone}/tree.tar" COMMAND_ERROR_IS_FATAL ANY)
    file(ARCHIVE_EXTRACT INPUT "${clone}/tree.tar" DESTINATION "${tree}")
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
# The time of the commit whose files are built, as the archive holds it,
# stamps every file, unless the caller set one.
file(READ "${tree}/cmake/commit.txt" text)
datacard_read_commit("${text}" "${tree}/cmake/commit.txt")
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
list(APPEND clean "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
message(STATUS "release: commit ${commit_hash}, SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
set(names "")
foreach(preset package package-linux-x86_64 package-linux-aarch64 package-windows)
    message(STATUS "release: ${preset}")
    set(build "${tree}/build/${preset}")
    execute_process(COMMAND ${clean} "${CMAKE_COMMAND}" --preset ${preset} -B "${build}"
                    WORKING_DIRECTORY "${tree}"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${clean} "${CMAKE_COMMAND}" --build "${build}" --target release
                    COMMAND_ERROR_IS_FATAL ANY)
    if(preset STREQUAL "package" AND commit_checkout)
        # The source archive, named as the packages are, beside the .deb.
        include("${build}/CPackConfig.cmake")
        set(name "datacard-${CPACK_PACKAGE_VERSION}")
        execute_process(COMMAND ${archive} --format=tar.gz --prefix=${name}/ -o "${build}/${name}.tar.gz"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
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
list(SORT names)
execute_process(COMMAND ${clean} sha256sum -- ${names}
                WORKING_DIRECTORY "${release}"
                OUTPUT_FILE "${release}/SHA256SUMS"
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "release: in ${release}, with these SHA-256 sums in SHA256SUMS:")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${release}/SHA256SUMS")
