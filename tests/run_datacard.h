// Runs the built datacard binary as a child process and collects what it did.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace datacard_test {

enum class Output {
    Pipe,     // standard output is a pipe that the test reads
    DevFull,  // standard output is /dev/full: every write fails
    Closed,   // the program starts with descriptor 1 closed
    // A regular file that may grow to `file_limit` bytes only: a write past
    // that fails with EFBIG, the way a disk that fills up mid-run would.
    LimitedFile,
};

struct Options {
    Output output = Output::Pipe;
    std::size_t file_limit = 0;  // for Output::LimitedFile
    // Leave the write end of standard input open until the program has exited,
    // so that a program that wants more input than it was given hangs instead
    // of seeing end of input.
    bool hold_input_open = false;
    // Command-line arguments after the program name.
    std::vector<std::string> args;
};

struct Outcome {
    std::string out;  // for Output::LimitedFile, what reached the file
    std::string err;
    int exit_status = -1;  // valid when the program exited normally
    int signal = 0;        // the signal that ended it, if any
    bool timed_out = false;
};

// Feeds `input` on standard input. A program that does not exit within the
// guard interval is killed and reported as timed out rather than hanging the
// test run.
Outcome run_datacard(const std::string& input, const Options& options = {});

}  // namespace datacard_test
