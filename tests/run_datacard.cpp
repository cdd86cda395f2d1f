// SPDX-License-Identifier: MIT
#include "run_datacard.h"

#include "card.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

Temporary::Temporary(const std::string& what, Kind kind)
{
    const char* dir = std::getenv("TMPDIR");
    const std::string name =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/datacard-" + what + "-XXXXXX";
    path_ = name;
    if (kind == Folder) {
        if (mkdtemp(path_.data()) == nullptr)
            fail(("mkdtemp " + name).c_str());
        return;
    }
    const int fd = mkostemp(path_.data(), O_CLOEXEC);
    if (fd < 0)
        fail(("mkostemp " + name).c_str());
    close(fd);
}

Temporary::~Temporary()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string shell_word(const std::string& text)
{
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'')
            word += R"('\'')";
        else
            word += c;
    }
    return word + "'";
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

// A temporary file, already removed, open for reading and writing.
int temporary_file()
{
    const Temporary file("file", Temporary::File);
    const int fd = open(file.path().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail("open a temporary file");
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

// In the child: `fd` becomes a copy of `from`, or the child gives up. A
// descriptor opened for the purpose is close-on-exec, and goes at the exec.
void dup_onto(int from, int fd)
{
    if (from < 0 || dup2(from, fd) < 0)
        _exit(126);
}

// The test's ends of the program's standard descriptors, and the files and
// terminal that some inputs and outputs are.
struct Ends {
    Pipe in, out, err;
    int input_file = -1;       // Input::RegularFile
    int terminal = -1;         // Input::BackgroundTerminal: the program's side
    int terminal_master = -1;  // and the test's
    int output_file = -1;      // Output::LimitedFile
    std::size_t filler = 0;    // bytes put in the output pipe ahead of the program
};

// How the input is given.

// Before the program starts: the file, terminal or pipe its input is to be.
void prepare_input(const std::string& input, const Options& options, Ends& ends)
{
    if (!options.pieces.empty() && (!input.empty() || options.input != Input::Pipe))
        throw std::invalid_argument("pieces are the whole input, on a pipe");
    // The program and the test share the file's offset: what the program
    // leaves of it is where a later reader starts.
    if (options.input == Input::RegularFile) {
        ends.input_file = temporary_file();
        if (pwrite(ends.input_file, input.data(), input.size(), 0) !=
            static_cast<ssize_t>(input.size()))
            fail("write the input file");
    }
    if (options.input == Input::BackgroundTerminal)
        open_terminal(ends.terminal_master, ends.terminal);
    // Written ahead, so that the program finds it all there at its first read.
    if (options.input == Input::NonBlockingPipe) {
        if (input.size() > 4096)
            throw std::invalid_argument("a non-blocking input must fit in the pipe");
        write_all(ends.in.fd[1], input, "write to program");
        if (fcntl(ends.in.fd[0], F_SETFL, O_NONBLOCK) != 0)
            fail("fcntl");
    }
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

// In the child: standard input becomes what the test chose.
void set_child_input(const Ends& ends, Input input)
{
    switch (input) {
    case Input::Pipe:
    case Input::NonBlockingPipe:
        dup_onto(ends.in.fd[0], 0);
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
        dup_onto(ends.input_file, 0);
        break;
    case Input::BackgroundTerminal:
        read_terminal_from_background(ends.terminal);
        break;
    }
}

// Adds `late` to the end of the input, file or pipe.
void add_late_input(const Ends& ends, const std::string& late)
{
    if (ends.input_file >= 0) {
        struct stat input_stat{};
        if (fstat(ends.input_file, &input_stat) != 0 ||
            pwrite(ends.input_file, late.data(), late.size(), input_stat.st_size) !=
                static_cast<ssize_t>(late.size()))
            fail("add late input to the input file");
    } else {
        write_all(ends.in.fd[1], late, "write late input");
    }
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

// The input that goes into the pipe as the program takes it.
struct Feed {
    const std::string& text;
    bool held;  // the pipe stays open once all is written, until the program has exited
    std::size_t written;
    bool writing;
};

// Nothing more is written; the pipe closes unless it is held open.
void end_feed(Feed& feed, Pipe& in)
{
    feed.writing = false;
    if (!feed.held)
        in.close_end(1);
}

// From here on the test never blocks on the input. Only a pipe takes the
// input as it goes; the others had theirs before the program started.
Feed start_feed(const std::string& input, const Options& options, Pipe& in)
{
    if (fcntl(in.fd[1], F_SETFL, O_NONBLOCK) != 0)
        fail("fcntl");
    const bool held = options.hold_input_open || options.input == Input::NonBlockingPipe ||
                      !options.pieces.empty();
    Feed feed{input, held, 0, true};
    if (input.empty() || options.input != Input::Pipe)
        end_feed(feed, in);
    return feed;
}

// Writes as much more of the input as the pipe takes now.
void write_more(Feed& feed, Pipe& in)
{
    const ssize_t n =
        write(in.fd[1], feed.text.data() + feed.written, feed.text.size() - feed.written);
    if (n >= 0) {
        feed.written += static_cast<std::size_t>(n);
        if (feed.written == feed.text.size())
            end_feed(feed, in);
    } else if (errno == EPIPE) {
        // The program stopped reading and exited: the rest of the input was
        // never wanted.
        feed.writing = false;
        in.close_end(1);
    } else if (errno != EAGAIN && errno != EINTR) {
        fail("write to program");
    }
}

// Once the program has ended: what a later reader of a regular file gets.
void take_rest_of_input(Ends& ends, Outcome& result)
{
    if (ends.terminal_master >= 0)
        close(ends.terminal_master);
    if (ends.input_file >= 0)
        append_rest_and_close(ends.input_file, lseek(ends.input_file, 0, SEEK_CUR), result.unread);
}

// How the output is taken.

// Before the program starts: the file or pipe its output is to be.
void prepare_output(const Options& options, Ends& ends)
{
    if (options.output == Output::LimitedFile)
        ends.output_file = temporary_file();
    // Whatever fills the output pipe ahead of the program comes back before
    // its own output and is taken off again.
    if (options.output_room != 0) {
        const int size = fcntl(ends.out.fd[1], F_SETPIPE_SZ, 4096);
        if (size < 0)
            fail("F_SETPIPE_SZ");
        ends.filler = static_cast<std::size_t>(size) - options.output_room;
        write_all(ends.out.fd[1], std::string(ends.filler, '.'), "write filler");
    }
    if (options.output == Output::GoneReader)
        ends.out.close_end(0);
}

// In the child: standard output becomes what the test chose.
void set_child_output(const Ends& ends, const Options& options)
{
    switch (options.output) {
    case Output::Pipe:
    case Output::GoneReader:
        dup_onto(ends.out.fd[1], 1);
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
        if (dup2(ends.output_file, 1) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        break;
    }
    }
}

// The kernel says where the program sleeps: in a write to the full pipe.
void wait_until_output_blocks(pid_t pid)
{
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
}

// Appends to `text` what has come from the pipe; at its end, closes it.
void read_more(Pipe& from, std::string& text)
{
    char buf[65536];
    const ssize_t n = read(from.fd[0], buf, sizeof buf);
    if (n > 0) {
        text.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
        from.close_end(0);
    } else if (errno != EINTR && errno != EAGAIN) {
        fail("read from program");
    }
}

// Once the program has ended: its output without the filler, or what reached
// the limited file.
void take_rest_of_output(Ends& ends, Outcome& result)
{
    if (result.out.compare(0, ends.filler, std::string(ends.filler, '.')) != 0)
        throw std::runtime_error("the output pipe's filler did not come back first");
    result.out.erase(0, ends.filler);
    if (ends.output_file >= 0)
        append_rest_and_close(ends.output_file, static_cast<off_t>(result.out.size()), result.out);
}

// How the program is started and waited for.

// The wrapper's words, the program's, then its arguments.
std::vector<std::string> command_words(const Options& options)
{
    std::vector<std::string> words = options.wrapper;
    for (std::string& word : program_command())
        words.push_back(std::move(word));
    words.insert(words.end(), options.args.begin(), options.args.end());
    return words;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void exec_child(const Ends& ends, const Options& options, char* const argv[])
{
    // The test ignores SIGPIPE for itself; the program gets what it asks for.
    signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    dup_onto(ends.err.fd[1], 2);
    set_child_input(ends, options.input);
    set_child_output(ends, options);
    execvp(argv[0], argv);
    _exit(127);
}

// Starts the program, and keeps only the test's ends of its descriptors.
pid_t start(Ends& ends, const Options& options, char* const argv[])
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
        exec_child(ends, options, argv);
    ends.in.close_end(0);
    ends.out.close_end(1);
    ends.err.close_end(1);
    if (ends.terminal >= 0)
        close(ends.terminal);
    return pid;
}

// Writes the input and takes the output and errors as the program takes and
// gives them, until both its outputs end. Past the guard interval the
// program is killed and the outcome says it timed out.
void exchange(pid_t pid, Feed& feed, Ends& ends, Outcome& result)
{
    const auto deadline = std::chrono::steady_clock::now() + guard_interval;
    while (ends.out.fd[0] >= 0 || ends.err.fd[0] >= 0) {
        std::vector<pollfd> fds;
        if (feed.writing)
            fds.push_back({ends.in.fd[1], POLLOUT, 0});
        if (ends.out.fd[0] >= 0)
            fds.push_back({ends.out.fd[0], POLLIN, 0});
        if (ends.err.fd[0] >= 0)
            fds.push_back({ends.err.fd[0], POLLIN, 0});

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
            if (p.fd == ends.in.fd[1])
                write_more(feed, ends.in);
            else if (p.fd == ends.out.fd[0])
                read_more(ends.out, result.out);
            else
                read_more(ends.err, result.err);
        }
    }
}

// Reaps the program, and tells how it ended.
void wait_for(pid_t pid, Outcome& result)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            fail("waitpid");
    }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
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
    // Built before fork: the child may not allocate.
    std::vector<std::string> words = command_words(options);
    const std::vector<char*> argv = argv_of(words);
    Ends ends;
    prepare_input(input, options, ends);
    prepare_output(options, ends);
    const pid_t pid = start(ends, options, argv.data());
    // The program is held at a flush while more input arrives.
    if (options.output_room != 0) {
        wait_until_output_blocks(pid);
        add_late_input(ends, options.late_input);
    }
    write_piece_by_piece(ends.in.fd[1], pid, options.pieces);
    Feed feed = start_feed(input, options, ends.in);
    Outcome result;
    exchange(pid, feed, ends, result);
    wait_for(pid, result);
    take_rest_of_input(ends, result);
    take_rest_of_output(ends, result);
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

std::optional<std::string> missing_tool(const std::string& tool)
{
    bool found = false;
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string dir; !found && std::getline(path, dir, ':');)
        found = access((dir + "/" + tool).c_str(), X_OK) == 0;
    if (!found)
        return tool + " is not installed";
    // What the tests ask of a tool beyond its being there, and a command that
    // fails where it cannot give it: a sandbox may forbid tracing.
    struct Need {
        const char* tool;
        const char* probe;
        const char* what;
    };
    for (const Need& need : {Need{"strace", "strace -o /dev/null true", "a strace that can trace"},
                             Need{"seq", "seq -f %g 1", "a seq with -f"}}) {
        if (tool == need.tool &&
            std::system((std::string(need.probe) + " >/dev/null 2>&1").c_str()) != 0)
            return "needs " + std::string(need.what) + ": `" + need.probe + "` fails here";
    }
    return std::nullopt;
}

std::optional<std::string> missing_terminal()
{
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return std::string("no pseudo-terminal device: openpty: ") + std::strerror(errno);
    close(master);
    close(slave);
    return std::nullopt;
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
