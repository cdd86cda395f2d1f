// SPDX-License-Identifier: MIT
// A session at a pseudo-terminal: what a person sees, types and waits for.
#pragma once

#include "run_datacard.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace datacard_test {

// The program, or a shell command that starts it, on the far side of a
// pseudo-terminal of type dumb, which is its controlling terminal and all
// three standard descriptors.
class Terminal {
public:
    // With a shell command, sh runs it with program_command() as "$@";
    // without one, the program is started directly.
    explicit Terminal(const std::string& shell_command = "");
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // What a person sees. A Windows program's console adds cursor escapes
    // around what it writes, which show nothing and are left out; its
    // cursor moves over an erased line show as the blanks they leave.
    std::string screen() const;

    // Reads until the screen ends with `text`; false if it does not within the
    // guard interval, which is what a prompt left in a buffer looks like.
    bool shows_at_end(const std::string& text);

    // Reads until `seen` holds of the screen; false if it does not within the
    // guard interval.
    bool shows(const std::function<bool(const std::string& screen)>& seen);

    // The program itself (not a shell that started it) is still running,
    // blocked, and nothing more shows for a while.
    bool waits_for_input();

    // The same of the process started, such as the shell that reads on after
    // the program has ended.
    bool started_process_waits_for_input();

    void type(const std::string& keys);

    // Sets the terminal's mode with stty's words, as another process at the
    // same terminal would; false if stty failed.
    bool set_mode(const std::string& stty_words);

    // Hangs up the terminal by closing its far side, as a dropped line does.
    void hang_up();

    // Stops the program, hangs up the terminal, and lets the program go on:
    // what a dropped line does to a suspended job.
    void hang_up_while_stopped();

    // Reads everything up to the exit of the process started and returns its
    // wait status.
    int finish();

private:
    // True if anything arrived within `wait`.
    bool read_some(std::chrono::milliseconds wait);
    bool waits(pid_t process);
    pid_t program_pid() const;

    int master_ = -1;
    pid_t pid_ = -1;
    // Where a shell command's program writes its process ID before it starts.
    std::optional<Temporary> pid_file_;
    bool reaped_ = false;
    bool eof_ = false;
    std::string received_;
};

}  // namespace datacard_test
