// SPDX-License-Identifier: MIT
// A read of the program's input that strace fails, and what its log tells of
// the reads around it.
#pragma once

#include "run_datacard.h"

#include <gtest/gtest.h>

#include <string>

namespace datacard_test {

// Fails one read of the program's input with EIO, through strace, and tells
// from strace's log which reads of that input came before and after it. The
// reads of the input alone are counted, whatever process or thread makes
// them, so a launcher that reads for the program counts as the program.
class FailedReadTrace {
public:
    explicit FailedReadTrace(int failing_read);  // counted from 1
    FailedReadTrace(const FailedReadTrace&) = delete;
    FailedReadTrace& operator=(const FailedReadTrace&) = delete;

    // A shell command that runs "$@" under strace, where `input` is a shell
    // word that names the input as /proc names an open file ("$(tty)", say).
    std::string command(const std::string& input) const;

    // Whether, as strace's log shows, the read meant to fail was the one
    // failed, and no read of the input followed it.
    testing::AssertionResult failed_the_read_and_no_read_followed() const;

private:
    int failing_read_;
    Temporary log_;
};

}  // namespace datacard_test
