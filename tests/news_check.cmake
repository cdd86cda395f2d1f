# SPDX-License-Identifier: MIT
# The release notes' newest entry is this release: its heading carries the
# version and the date that project() and the release date give.
#   cmake -DNEWS=<NEWS.md> -DHEADING=<expected heading> -P news_check.cmake
file(STRINGS "${NEWS}" headings REGEX "^## ")
if(NOT headings)
    message(FATAL_ERROR "${NEWS} has no release heading")
endif()
list(GET headings 0 newest)
if(NOT newest STREQUAL HEADING)
    message(FATAL_ERROR "the newest heading of ${NEWS} is\n  ${newest}\nnot\n  ${HEADING}")
endif()
