# SPDX-License-Identifier: MIT
# Stands in for a suite that this build cannot run, and fails saying why, so
# that a test run never passes on tests it did not run.
#   cmake -DWHY=<reason> -P needs.cmake
message(FATAL_ERROR "${WHY}")
