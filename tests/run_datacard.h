// SPDX-License-Identifier: MIT
// Starts the program under test through pipes, files and failing
// descriptors, and collects what it did. Every test starts it with the words
// program_command() gives, here, at a pseudo-terminal (terminal.h) or under a
// tracer that fails one of its reads (failed_read.h).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datacard_test {

enum class Output {
    Pipe,     // standard output is a pipe that the test reads
    DevFull,  // standard output is /dev/full: every write fails
    Closed,   // the program starts with descriptor 1 closed
    // A regular file that may grow to `file_limit` bytes only, under a
    // file-size limit: a write past that raises SIGXFSZ, or fails with EFBIG
    // where the signal is ignored, the way a disk that fills up mid-run would.
    LimitedFile,
    // A pipe whose reader has gone before the program starts: a write raises
    // SIGPIPE, or fails with EPIPE where the signal is ignored.
    GoneReader,
};

enum class Input {
    Pipe,  // a pipe that the test writes `input` into
    // A pipe in non-blocking mode holding `input` from the start and held
    // open: once `input` is read, the next read fails with EAGAIN.
    NonBlockingPipe,
    Closed,     // the program starts with descriptor 0 closed: EBADF
    Directory,  // a directory: EISDIR
    // A character device that is no terminal and never ends: /dev/zero.
    DevZero,
    // A regular file that holds `input`, in an open file description that the
    // test shares with the program: Outcome::unread is what a later reader of
    // it gets, and `late_input` is added to its end.
    RegularFile,
    // The program's controlling terminal, read from a background process
    // group that ignores SIGTTIN: EIO.
    BackgroundTerminal,
};

// The reason the program gives when a read of this input fails: for a pipe,
// the I/O error a tracer injects. Windows' C runtimes tell fewer failures
// apart; these are their reasons under Wine, with either runtime, which
// CONTRIBUTING.md lists.
int read_failure_reason(Input input);

// The same for a write to this output.
int write_failure_reason(Output output);

struct Options {
    Input input = Input::Pipe;
    Output output = Output::Pipe;
    std::size_t file_limit = 0;  // for Output::LimitedFile
    bool ignore_sigpipe = false;  // as the program's parent may have it
    bool ignore_sigxfsz = false;  // the same
    // Leave the write end of standard input open until the program has exited,
    // so that a program that wants more input than it was given hangs instead
    // of seeing end of input.
    bool hold_input_open = false;
    // For Input::Pipe, in place of `input`: each piece is written only once
    // the program waits in a read of its input with nothing left in the pipe,
    // so that each read it makes takes one piece; the pipe is held open. A
    // read that a tracer fails takes nothing, and the piece goes to the read
    // after it, if the program makes one.
    std::vector<std::string> pieces;
    // For Output::Pipe: if not zero, the pipe is shrunk and filled so that
    // only this many bytes fit before the program's next write blocks, and
    // `late_input` is added to the input once it has. This holds the program
    // at a known flush while more input arrives.
    std::size_t output_room = 0;
    std::string late_input;
    // A command that starts the program, given the words that start it
    // (launcher, then program) as its last arguments: a shell script that
    // runs them as "$@", say.
    std::vector<std::string> wrapper;
    // Command-line arguments after the program name.
    std::vector<std::string> args;
};

struct Outcome {
    std::string out;  // for Output::LimitedFile, what reached the file
    std::string err;
    std::string unread;  // for Input::RegularFile, what follows the position left
    int exit_status = -1;  // valid when the program exited normally
    int signal = 0;        // the signal that ended it, if any
    bool timed_out = false;
};

// Feeds `input` on standard input. A program that does not exit within the
// guard interval is killed and reported as timed out rather than hanging the
// test run.
Outcome run_datacard(const std::string& input, const Options& options = {});

// The words that start the program under test: DATACARD_TEST_LAUNCHER's, if
// set, then DATACARD_TEST_PROGRAM, or the program built here.
std::vector<std::string> program_command();

// Whether DATACARD_TEST_LAUNCHER is set, for the tests that look at the
// program's own system calls, which a launcher would hide or add to.
bool has_launcher();

// What a test needs that the machine cannot give, named for the test's skip,
// or nothing. A tool that some tests run through the shell (strace, stdbuf,
// stty, seq) must be on PATH, and strace must be able to trace and seq take
// -f, which busybox's does not.
std::optional<std::string> missing_tool(const std::string& tool);

// The same of a pseudo-terminal device, which every test at a terminal needs.
std::optional<std::string> missing_terminal();

// Whether the program under test is an ELF program with no interpreter, which
// no preloaded library reaches.
bool statically_linked();

// Whether `err` holds exactly the lines the program writes on standard error
// for `failures`, in order: for each ("read" or "write", and the errno), its
// error_words, its C library's words for the errno, and a line end. The words
// are the test's strerror's where the program names the test's own loader,
// and so uses its C library, or is a Windows program; another C library has
// words of its own (musl's for EIO are "I/O error", glibc's "Input/output
// error"), and then only that some reason is given is checked.
testing::AssertionResult reports_errors(const std::string& err,
                                        const std::vector<std::pair<std::string, int>>& failures);

// The low-level pieces that terminal.cpp and failed_read.cpp use too.
[[noreturn]] void fail(const char* what);  // throws errno's reason, naming `what`
// A new empty file, for another process to write, or folder, named for
// `what`, in $TMPDIR, or /tmp where it is not set; removed with all it holds
// when this goes, so that a test that fails half-way leaves nothing there.
class Temporary {
public:
    enum Kind { File, Folder };
    Temporary(const std::string& what, Kind kind);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
// `text` as one word in a command for sh, whatever it holds.
std::string shell_word(const std::string& text);
std::vector<char*> argv_of(std::vector<std::string>& words);
void open_terminal(int& master, int& slave);

}  // namespace datacard_test
