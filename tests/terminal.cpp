// SPDX-License-Identifier: MIT
#include "terminal.h"

#include "card.h"
#include "run_datacard.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace datacard_test {
namespace {

using namespace std::chrono_literals;

// How long a terminal test waits for what it expects to see. Wine starts a
// Windows program and its console in seconds, not milliseconds.
std::chrono::milliseconds patience() { return windows_program() ? 60s : 10s; }

// How long a program must print nothing, blocked, to be taken as waiting for
// keys. Until Wine's console has set the terminal's mode, an Enter typed
// reaches it through the line discipline as a line feed, which it does not
// take for Enter; a person waits for the prompt and a moment more.
std::chrono::milliseconds quiet_time() { return windows_program() ? 1000ms : 300ms; }

// As /proc shows it: 'S' asleep, blocked in a read, say; 'T' stopped.
char process_state(pid_t process)
{
    // The state follows the command name, which is in parentheses and may
    // hold blanks and parentheses itself.
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() ? stat[name_end + 2] : '?';
}

}  // namespace

Terminal::Terminal(const std::string& shell_command)
{
    std::vector<std::string> words = program_command();
    if (!shell_command.empty()) {
        // The shell starts the program as a child, so the program says who it
        // is on its way in, for the checks that must look at it and not at
        // the shell.
        pid_file_.emplace("pid", Temporary::File);
        words.insert(words.begin(),
                     {"/bin/sh", "-c", R"sh(echo $$ >"$0" && exec "$@")sh", pid_file_->path()});
        words.insert(words.begin(), {"/bin/sh", "-c", shell_command, "sh"});
    }
    const std::vector<char*> argv = argv_of(words);
    int slave = -1;
    open_terminal(master_, slave);
    pid_ = fork();
    if (pid_ < 0)
        fail("fork");
    if (pid_ == 0) {
        signal(SIGPIPE, SIG_DFL);
        // The screen here reads no escapes, whatever the caller's terminal does.
        setenv("TERM", "dumb", 1);
        if (login_tty(slave) != 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(slave);
}

Terminal::~Terminal()
{
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        close(master_);
}

std::string Terminal::screen() const
{
    if (!windows_program())
        return received_;
    std::string seen;
    for (std::size_t i = 0; i < received_.size(); ++i) {
        if (received_[i] != '\x1b' || i + 1 == received_.size() || received_[i + 1] != '[') {
            seen += received_[i];
            continue;
        }
        // A control sequence: parameters, then one final byte.
        std::size_t end = i + 2;
        while (end < received_.size() && !(received_[end] >= '@' && received_[end] <= '~'))
            ++end;
        if (end == received_.size())
            break;
        if (received_[end] == 'C') {
            const std::string count = received_.substr(i + 2, end - i - 2);
            seen.append(count.empty() ? 1 : std::stoul(count), ' ');
        }
        i = end;
    }
    return seen;
}

bool Terminal::shows_at_end(const std::string& text)
{
    return shows([&text](const std::string& seen) {
        return seen.size() >= text.size() &&
               seen.compare(seen.size() - text.size(), text.size(), text) == 0;
    });
}

bool Terminal::shows(const std::function<bool(const std::string& screen)>& seen)
{
    const auto deadline = std::chrono::steady_clock::now() + patience();
    for (;;) {
        if (seen(screen()))
            return true;
        if (eof_ || std::chrono::steady_clock::now() > deadline)
            return false;
        read_some(100ms);
    }
}

bool Terminal::waits_for_input() { return waits(program_pid()); }

bool Terminal::started_process_waits_for_input() { return waits(pid_); }

pid_t Terminal::program_pid() const
{
    if (!pid_file_)
        return pid_;
    std::ifstream in(pid_file_->path());
    pid_t pid = -1;
    return in >> pid ? pid : -1;
}

bool Terminal::waits(pid_t process)
{
    if (read_some(quiet_time()) || process <= 0)
        return false;
    return waitpid(pid_, nullptr, WNOHANG) == 0 && process_state(process) == 'S';
}

void Terminal::type(const std::string& keys)
{
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        fail("write to the terminal");
}

bool Terminal::set_mode(const std::string& stty_words)
{
    const char* const device = ptsname(master_);
    return device != nullptr &&
           std::system(("stty " + stty_words + " <" + device).c_str()) == 0;
}

void Terminal::hang_up()
{
    close(master_);
    master_ = -1;
    eof_ = true;
}

void Terminal::hang_up_while_stopped()
{
    const pid_t program = program_pid();
    if (kill(program, SIGSTOP) != 0)
        fail("SIGSTOP");
    const auto deadline = std::chrono::steady_clock::now() + patience();
    while (process_state(program) != 'T') {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the program did not stop");
        usleep(1000);
    }
    hang_up();
    if (kill(program, SIGCONT) != 0)
        fail("SIGCONT");
}

int Terminal::finish()
{
    const auto deadline = std::chrono::steady_clock::now() + patience();
    while (!eof_ && std::chrono::steady_clock::now() < deadline)
        read_some(100ms);
    int status = -1;
    if (!eof_)
        kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
}

bool Terminal::read_some(std::chrono::milliseconds wait)
{
    if (eof_)
        return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
        received_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    // Linux reports the slave side's last close as EIO.
    if (n == 0 || errno == EIO)
        eof_ = true;
    return false;
}

}  // namespace datacard_test
