// SPDX-License-Identifier: MIT
#include "run_datacard.h"

#include "card.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <dirent.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace datacard_test {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::string temporary_path(const std::string& what)
{
    std::string path = "/tmp/datacard-" + what + "-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        fail("mkostemp");
    close(fd);
    return path;
}

// Wide enough that no console breaks a long answer line in two.
void open_terminal(int& master, int& slave)
{
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 200;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        fail("openpty");
    // Neither end may leak into another test's program.
    if (fcntl(master, F_SETFD, FD_CLOEXEC) != 0 || fcntl(slave, F_SETFD, FD_CLOEXEC) != 0)
        fail("fcntl");
}

std::vector<char*> argv_of(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

namespace {

constexpr auto guard_interval = std::chrono::seconds(30);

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

// Writes all of `text` in one call, as a pipe with room for it takes it.
void write_all(int fd, const std::string& text, const char* what)
{
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        fail(what);
}

// DATACARD_TEST_PROGRAM, if set, is the program to run instead of the one
// built here: a cross-built one, say, with its emulator as the launcher.
std::string program_under_test()
{
    const char* path = std::getenv("DATACARD_TEST_PROGRAM");
    const std::string program = path != nullptr && *path != '\0' ? path : DATACARD_BIN;
    // Otherwise every test fails on an empty card and exit status 127,
    // which does not say why.
    if (access(program.c_str(), R_OK) != 0)
        throw std::runtime_error("no program to test at " + program +
                                 " (DATACARD_TEST_PROGRAM, or the build's own)");
    return program;
}

// Makes `terminal` the controlling terminal of a new session and, in a child
// that is put in a background process group, its standard input. The session
// leader stays behind to pass on the child's exit. Returns in the child.
void read_terminal_from_background(int terminal)
{
    if (setsid() < 0 || ioctl(terminal, TIOCSCTTY, 0) < 0)
        _exit(126);
    const pid_t reader = fork();
    if (reader < 0)
        _exit(126);
    if (reader > 0) {
        int status = 0;
        while (waitpid(reader, &status, 0) < 0) {
            if (errno != EINTR)
                _exit(126);
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    // Ignored, SIGTTIN leaves a background read to fail with EIO.
    signal(SIGTTIN, SIG_IGN);
    if (setpgid(0, 0) != 0 || dup2(terminal, 0) < 0)
        _exit(126);
}

// In the child: `fd` becomes a copy of `from`, or the child gives up. A
// descriptor opened for the purpose is close-on-exec, and goes at the exec.
void dup_onto(int from, int fd)
{
    if (from < 0 || dup2(from, fd) < 0)
        _exit(126);
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void exec_child(Pipe& in, Pipe& out, Pipe& err, const Options& options,
                             int input_file, int file, int terminal, char* const argv[])
{
    // The test ignores SIGPIPE for itself; the program gets what it asks for.
    signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    dup_onto(err.fd[1], 2);
    switch (options.input) {
    case Input::Pipe:
    case Input::NonBlockingPipe:
        dup_onto(in.fd[0], 0);
        break;
    case Input::Closed:
        close(0);
        break;
    case Input::Directory:
        dup_onto(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0);
        break;
    case Input::DevZero:
        dup_onto(open("/dev/zero", O_RDONLY | O_CLOEXEC), 0);
        break;
    case Input::RegularFile:
        dup_onto(input_file, 0);
        break;
    case Input::BackgroundTerminal:
        read_terminal_from_background(terminal);
        break;
    }
    switch (options.output) {
    case Output::Pipe:
    case Output::GoneReader:
        dup_onto(out.fd[1], 1);
        break;
    case Output::DevFull:
        dup_onto(open("/dev/full", O_WRONLY | O_CLOEXEC), 1);
        break;
    case Output::Closed:
        close(1);
        break;
    case Output::LimitedFile: {
        signal(SIGXFSZ, options.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
        const rlimit limit{options.file_limit, options.file_limit};
        if (dup2(file, 1) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        break;
    }
    }
    execvp(argv[0], argv);
    _exit(127);
}

// A temporary file, already unlinked, open for reading and writing.
int temporary_file()
{
    const std::string path = temporary_path("file");
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail("open a temporary file");
    unlink(path.c_str());
    return fd;
}

// Appends to `text` what the file holds from `offset` on, and closes it.
void append_rest_and_close(int fd, off_t offset, std::string& text)
{
    char buf[4096];
    ssize_t n;
    while ((n = pread(fd, buf, sizeof buf, offset)) > 0) {
        text.append(buf, static_cast<std::size_t>(n));
        offset += n;
    }
    close(fd);
}

// Whether any thread of any process waits in a read of the pipe that `link`
// names as /proc shows an open pipe. Any process is looked at, since a
// launcher (Wine, say) may read in another thread or process than the one it
// started; those the test may not look into are passed over.
bool someone_reads(const std::string& link)
{
    const auto numeric = [](const dirent* entry) {
        return entry->d_name[0] >= '0' && entry->d_name[0] <= '9';
    };
    bool found = false;
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        fail("opendir /proc");
    while (const dirent* process = readdir(processes)) {
        if (!numeric(process))
            continue;
        const std::string dir = std::string("/proc/") + process->d_name;
        DIR* tasks = opendir((dir + "/task").c_str());
        if (tasks == nullptr)
            continue;
        while (const dirent* task = readdir(tasks)) {
            if (!numeric(task))
                continue;
            // The call's number, then its arguments in hexadecimal.
            std::ifstream in(dir + "/task/" + task->d_name + "/syscall");
            long call = -1;
            std::string fd;
            if (!(in >> call >> fd) || (call != SYS_read && call != SYS_readv))
                continue;
            char target[64] = {};
            const std::string fd_path = dir + "/fd/" + std::to_string(std::stol(fd, nullptr, 16));
            if (readlink(fd_path.c_str(), target, sizeof target - 1) > 0 && target == link) {
                found = true;
                break;
            }
        }
        closedir(tasks);
        if (found)
            break;
    }
    closedir(processes);
    return found;
}

// Writes each piece once the program waits in a read of the pipe with
// nothing left in it, until the pieces run out or the process started ends.
void write_piece_by_piece(int write_end, pid_t pid, const std::vector<std::string>& pieces)
{
    struct stat pipe_stat{};
    if (fstat(write_end, &pipe_stat) != 0)
        fail("fstat");
    const std::string link = "pipe:[" + std::to_string(pipe_stat.st_ino) + "]";
    const auto give_up = std::chrono::steady_clock::now() + guard_interval;
    for (const std::string& piece : pieces) {
        for (;;) {
            siginfo_t ended{};
            if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0)
                fail("waitid");
            if (ended.si_pid != 0)
                return;
            int left = 0;
            if (ioctl(write_end, FIONREAD, &left) != 0)
                fail("FIONREAD");
            if (left == 0 && someone_reads(link))
                break;
            if (std::chrono::steady_clock::now() > give_up)
                throw std::runtime_error("the program never waited for the next piece of input");
            usleep(2000);
        }
        write_all(write_end, piece, "write a piece of input");
    }
}

// The loader that a program names, "" if it names none; nothing if it is no
// 64-bit ELF program.
std::optional<std::string> interpreter_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(static_cast<std::streamoff>(header.e_phoff + i * header.e_phentsize));
        if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment))
            return std::nullopt;
        if (segment.p_type == PT_INTERP) {
            std::string loader(segment.p_filesz, '\0');
            in.seekg(static_cast<std::streamoff>(segment.p_offset));
            if (!in.read(loader.data(), static_cast<std::streamsize>(loader.size())))
                return std::nullopt;
            return loader.substr(0, loader.find('\0'));
        }
    }
    return std::string();
}

}  // namespace

Outcome run_datacard(const std::string& input, const Options& options)
{
    signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;

    // Built before fork: the child may not allocate.
    std::vector<std::string> arg_store = options.wrapper;
    for (std::string& word : program_command())
        arg_store.push_back(std::move(word));
    arg_store.insert(arg_store.end(), options.args.begin(), options.args.end());
    const std::vector<char*> argv = argv_of(arg_store);

    int file = -1;
    if (options.output == Output::LimitedFile)
        file = temporary_file();

    // The program and the test share the file's offset: what the program
    // leaves of it is where a later reader starts.
    int input_file = -1;
    if (options.input == Input::RegularFile) {
        input_file = temporary_file();
        if (pwrite(input_file, input.data(), input.size(), 0) !=
            static_cast<ssize_t>(input.size()))
            fail("write the input file");
    }

    int terminal = -1, terminal_master = -1;
    if (options.input == Input::BackgroundTerminal)
        open_terminal(terminal_master, terminal);

    // Written ahead, so that the program finds it all there at its first read.
    const bool held = options.hold_input_open || options.input == Input::NonBlockingPipe ||
                      !options.pieces.empty();
    if (!options.pieces.empty() && (!input.empty() || options.input != Input::Pipe))
        throw std::invalid_argument("pieces are the whole input, on a pipe");
    if (options.input == Input::NonBlockingPipe) {
        if (input.size() > 4096)
            throw std::invalid_argument("a non-blocking input must fit in the pipe");
        write_all(in.fd[1], input, "write to program");
        if (fcntl(in.fd[0], F_SETFL, O_NONBLOCK) != 0)
            fail("fcntl");
    }

    // Whatever fills the output pipe ahead of the program comes back before
    // its own output and is taken off again.
    std::size_t filler = 0;
    if (options.output_room != 0) {
        const int size = fcntl(out.fd[1], F_SETPIPE_SZ, 4096);
        if (size < 0)
            fail("F_SETPIPE_SZ");
        filler = static_cast<std::size_t>(size) - options.output_room;
        write_all(out.fd[1], std::string(filler, '.'), "write filler");
    }

    if (options.output == Output::GoneReader)
        out.close_end(0);

    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
        exec_child(in, out, err, options, input_file, file, terminal, argv.data());

    in.close_end(0);
    out.close_end(1);
    err.close_end(1);
    if (terminal >= 0)
        close(terminal);

    if (options.output_room != 0) {
        // The kernel says where the program sleeps: in a write to the full pipe.
        const auto give_up = std::chrono::steady_clock::now() + guard_interval;
        for (;;) {
            std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
            std::string where;
            wchan >> where;
            if (where.find("pipe_write") != std::string::npos)
                break;
            if (std::chrono::steady_clock::now() > give_up)
                throw std::runtime_error("the program never blocked on its output");
            usleep(1000);
        }
        if (input_file >= 0) {
            struct stat input_stat{};
            if (fstat(input_file, &input_stat) != 0 ||
                pwrite(input_file, options.late_input.data(), options.late_input.size(),
                       input_stat.st_size) != static_cast<ssize_t>(options.late_input.size()))
                fail("add late input to the input file");
        } else {
            write_all(in.fd[1], options.late_input, "write late input");
        }
    }
    write_piece_by_piece(in.fd[1], pid, options.pieces);
    if (fcntl(in.fd[1], F_SETFL, O_NONBLOCK) != 0)
        fail("fcntl");

    Outcome result;
    std::size_t written = 0;
    bool writing = true;
    const auto deadline = std::chrono::steady_clock::now() + guard_interval;

    auto finish_input = [&] {
        writing = false;
        if (!held)
            in.close_end(1);
    };
    if (input.empty() || options.input != Input::Pipe)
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
    if (terminal_master >= 0)
        close(terminal_master);
    if (result.out.compare(0, filler, std::string(filler, '.')) != 0)
        throw std::runtime_error("the output pipe's filler did not come back first");
    result.out.erase(0, filler);
    if (input_file >= 0)
        append_rest_and_close(input_file, lseek(input_file, 0, SEEK_CUR), result.unread);
    if (file >= 0)
        append_rest_and_close(file, static_cast<off_t>(result.out.size()), result.out);
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

int read_failure_reason(Input input)
{
    const bool windows = windows_program();
    switch (input) {
    case Input::Closed:
        return windows ? EINVAL : EBADF;
    case Input::Directory:
        return windows ? EINVAL : EISDIR;
    case Input::NonBlockingPipe:
        return EAGAIN;
    case Input::Pipe:
    case Input::BackgroundTerminal:
    case Input::DevZero:
    case Input::RegularFile:
        break;
    }
    return windows ? EINVAL : EIO;
}

int write_failure_reason(Output output)
{
    const bool windows = windows_program();
    switch (output) {
    case Output::DevFull:
        return ENOSPC;
    case Output::Closed:
        return EBADF;
    case Output::LimitedFile:
        return windows ? EINVAL : EFBIG;
    case Output::GoneReader:
        return windows ? EINVAL : EPIPE;
    case Output::Pipe:
        break;
    }
    return windows ? EINVAL : EIO;
}

std::vector<std::string> program_command()
{
    std::vector<std::string> words = launcher();
    words.push_back(program_under_test());
    return words;
}

bool has_launcher() { return !launcher().empty(); }

bool installed(const std::string& tool)
{
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');) {
        if (access((dir + "/" + tool).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool statically_linked()
{
    const auto loader = interpreter_of(program_under_test());
    return loader && loader->empty();
}

testing::AssertionResult reports_errors(const std::string& err,
                                        const std::vector<std::pair<std::string, int>>& failures)
{
    // Both Windows C runtimes word the reasons these tests meet (EBADF,
    // EINVAL, ENOSPC) as the test's own C library does: seen under Wine.
    const auto loader = interpreter_of(program_under_test());
    const bool tests_c_library =
        windows_program() ||
        (loader && !loader->empty() && loader == interpreter_of("/proc/self/exe"));
    const std::string line_end = with_line_ends("\n");
    std::size_t at = 0;
    for (const auto& [what, reason] : failures) {
        const std::string words = error_words(what);
        const std::size_t end = err.find(line_end, at);
        if (err.compare(at, words.size(), words) != 0 || end == std::string::npos)
            return testing::AssertionFailure()
                   << "no line " << testing::PrintToString(words + "...") << " at byte " << at
                   << " of " << testing::PrintToString(err);
        const std::string given = err.substr(at + words.size(), end - at - words.size());
        const std::string expected = std::strerror(reason);
        if (tests_c_library ? given != expected : given.empty())
            return testing::AssertionFailure()
                   << "the " << what << " error's reason is " << testing::PrintToString(given)
                   << ", not " << (tests_c_library ? testing::PrintToString(expected) : "a reason")
                   << ", in " << testing::PrintToString(err);
        at = end + line_end.size();
    }
    if (at != err.size())
        return testing::AssertionFailure()
               << "more than the error lines: " << testing::PrintToString(err);
    return testing::AssertionSuccess();
}

}  // namespace datacard_test
