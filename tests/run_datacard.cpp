#include "run_datacard.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace datacard_test {
namespace {

constexpr auto guard_interval = std::chrono::seconds(30);

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe()
    {
        if (pipe2(fd, O_CLOEXEC) != 0)
            fail("pipe2");
    }
    ~Pipe()
    {
        close_end(0);
        close_end(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void close_end(int i)
    {
        if (fd[i] >= 0)
            close(fd[i]);
        fd[i] = -1;
    }
};

// DATACARD_TEST_LAUNCHER, if set, is a command (words split at blanks) that
// runs the program, such as a memory checker; whatever it reports on standard
// error or through the exit status fails the test like the program's own.
std::vector<std::string> launcher()
{
    std::vector<std::string> words;
    const char* text = std::getenv("DATACARD_TEST_LAUNCHER");
    if (text == nullptr)
        return words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void exec_child(Pipe& in, Pipe& out, Pipe& err, const Options& options,
                             int file, char* const argv[])
{
    // The test ignores SIGPIPE for itself; the program must get the default.
    signal(SIGPIPE, SIG_DFL);
    if (dup2(in.fd[0], 0) < 0 || dup2(err.fd[1], 2) < 0)
        _exit(126);
    switch (options.output) {
    case Output::Pipe:
        if (dup2(out.fd[1], 1) < 0)
            _exit(126);
        break;
    case Output::DevFull: {
        int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, 1) < 0)
            _exit(126);
        close(full);
        break;
    }
    case Output::Closed:
        close(1);
        break;
    case Output::LimitedFile: {
        // Ignored, the signal leaves the program a failing write to report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{options.file_limit, options.file_limit};
        if (dup2(file, 1) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        break;
    }
    }
    execvp(argv[0], argv);
    _exit(127);
}

}  // namespace

Outcome run_datacard(const std::string& input, const Options& options)
{
    signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;

    // Built before fork: the child may not allocate.
    std::vector<std::string> arg_store = launcher();
    arg_store.emplace_back(DATACARD_BIN);
    arg_store.insert(arg_store.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : arg_store)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int file = -1;
    if (options.output == Output::LimitedFile) {
        char path[] = "/tmp/datacard-out-XXXXXX";
        file = mkostemp(path, O_CLOEXEC);
        if (file < 0)
            fail("mkostemp");
        unlink(path);
    }

    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
        exec_child(in, out, err, options, file, argv.data());

    in.close_end(0);
    out.close_end(1);
    err.close_end(1);
    if (fcntl(in.fd[1], F_SETFL, O_NONBLOCK) != 0)
        fail("fcntl");

    Outcome result;
    std::size_t written = 0;
    bool writing = true;
    const auto deadline = std::chrono::steady_clock::now() + guard_interval;

    auto finish_input = [&] {
        writing = false;
        if (!options.hold_input_open)
            in.close_end(1);
    };
    if (input.empty())
        finish_input();

    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        std::vector<pollfd> fds;
        if (writing)
            fds.push_back({in.fd[1], POLLOUT, 0});
        if (out.fd[0] >= 0)
            fds.push_back({out.fd[0], POLLIN, 0});
        if (err.fd[0] >= 0)
            fds.push_back({err.fd[0], POLLIN, 0});

        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        int ready = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }
        for (const pollfd& p : fds) {
            if (p.revents == 0)
                continue;
            if (p.fd == in.fd[1]) {
                ssize_t n = write(p.fd, input.data() + written, input.size() - written);
                if (n >= 0) {
                    written += static_cast<std::size_t>(n);
                    if (written == input.size())
                        finish_input();
                } else if (errno == EPIPE) {
                    // The program stopped reading and exited: the rest of
                    // the input was never wanted.
                    writing = false;
                    in.close_end(1);
                } else if (errno != EAGAIN && errno != EINTR) {
                    fail("write to program");
                }
                continue;
            }
            const bool is_out = p.fd == out.fd[0];
            char buf[65536];
            ssize_t n = read(p.fd, buf, sizeof buf);
            if (n > 0) {
                (is_out ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
            } else if (n == 0) {
                (is_out ? out : err).close_end(0);
            } else if (errno != EINTR && errno != EAGAIN) {
                fail("read from program");
            }
        }
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            fail("waitpid");
    }
    if (file >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = pread(file, buf, sizeof buf, static_cast<off_t>(result.out.size()))) > 0)
            result.out.append(buf, static_cast<std::size_t>(n));
        close(file);
    }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

}  // namespace datacard_test
