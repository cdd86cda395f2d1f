# SPDX-License-Identifier: MIT
# Makes a release of the commit checked out, in build/release/: its source
# archive by git archive, and every package, each by its preset from that
# archive's files unpacked afresh in build/release-source/, so that they are
# the commit's whatever the working tree holds; and their SHA256SUMS.
#   cmake -P cmake/release.cmake
# An unpacked source archive is the commit's files already: its packages are
# built from it, and no source archive.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source)
include("${CMAKE_CURRENT_LIST_DIR}/commit.cmake")
# The commit's time, unless the caller set one, stamps every file; and no
# variable of the caller's but where programs and temporary files are reaches
# git or the builds, so that no compiler, flags or git settings of theirs do.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
set(clean env -i "PATH=$ENV{PATH}" "TMPDIR=$ENV{TMPDIR}" "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
message(STATUS "release: commit ${commit_hash}, SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
set(release "${source}/build/release")
set(tree "${source}")
file(REMOVE_RECURSE "${release}")
file(MAKE_DIRECTORY "${release}")
if(commit_checkout)
    # A bare clone with no template has none of the checkout's settings or
    # attributes; the builder's go with the environment, the system's by git's.
    set(tree "${source}/build/release-source")
    set(clone "${tree}.git")
    file(REMOVE_RECURSE "${tree}" "${clone}")
    execute_process(COMMAND git clone -q --bare --shared --template= -- "${source}" "${clone}"
                    COMMAND_ERROR_IS_FATAL ANY)
    set(archive ${clean} GIT_CONFIG_NOSYSTEM=1 GIT_ATTR_NOSYSTEM=1 git -C "${clone}"
                -c tar.umask=022 -c "tar.tar.gz.command=gzip -9n" archive ${commit_hash})
    execute_process(COMMAND ${archive} --format=tar -o "${clone}/tree.tar" COMMAND_ERROR_IS_FATAL ANY)
    file(ARCHIVE_EXTRACT INPUT "${clone}/tree.tar" DESTINATION "${tree}")
endif()
set(names "")
foreach(preset package package-linux-x86_64 package-linux-aarch64 package-windows)
    message(STATUS "release: ${preset}")
    # In the tree built from, so that the checkout's own build/PRESET stays its own.
    set(build "${tree}/build/${preset}")
    # Built afresh, so that nothing an earlier build cached or made goes in.
    file(REMOVE_RECURSE "${build}")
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
    # Matched by sh in the folder: the source's path may hold a pattern's bytes.
    execute_process(COMMAND sh -c "ls -1 -- datacard_*.deb datacard-*.tar.gz datacard-*.zip 2>/dev/null"
                    WORKING_DIRECTORY "${build}"
                    OUTPUT_VARIABLE made OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" made "${made}")
    foreach(name IN LISTS made)
        file(COPY_FILE "${build}/${name}" "${release}/${name}")
        list(APPEND names "${name}")
    endforeach()
endforeach()
list(SORT names)
execute_process(COMMAND sha256sum -- ${names}
                WORKING_DIRECTORY "${release}"
                OUTPUT_FILE "${release}/SHA256SUMS"
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "release: in ${release}, with these SHA-256 sums in SHA256SUMS:")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${release}/SHA256SUMS")
