#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that the dev build's terminal tests hold whatever /bin/sh is and
# whatever TERM the caller has: bash (as Fedora's and Arch's /bin/sh) with
# TERM=xterm, then busybox's sh with TERM=vt100, each bound over /bin/sh in a
# mount namespace of its own. As root, after `cmake --workflow --preset dev`:
#   sh tests/check_other_shells.sh
set -eu
cd "$(dirname "$0")/.."
for shell in bash:xterm busybox:vt100; do
    printf '\n/bin/sh is /bin/%s, TERM=%s\n' "${shell%:*}" "${shell#*:}"
    unshare -m --propagation private sh -c \
        'mount --bind "/bin/$1" /bin/sh && TERM=$2 exec ctest --test-dir build/dev -L terminal' \
        sh "${shell%:*}" "${shell#*:}"
done
