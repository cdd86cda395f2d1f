// SPDX-License-Identifier: MIT
// datacard: asks for a number and a name and shows them on a personal data card.

// The C headers alone, so that it builds where a C library has no C++
// library beside it, as the Linux archives' musl has none.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

using file_offset = long long;

// A console only: _isatty is true for any character device, NUL included.
static bool input_is_terminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// Text mode would hold a CR back until the byte after it came, and end the
// input at a Ctrl-Z byte. A console keeps the runtime's line handling.
static void read_bytes_as_they_are(bool terminal)
{
    if (!terminal) {
        (void)_setmode(0, _O_BINARY);  // fails only on a closed input, as its read will
    }
}

static int read_byte() { return getc(stdin); }

// The console hands over whole lines, ended by CR, LF or both.
static void read_line_ends(unsigned char (&ends)[2]) { ends[0] = '\r'; }

// A console that closes ends its programs; none reads on after a hang-up.
static bool terminal_hung_up() { return false; }

static void ignore_file_size_signal() {}

// The runtimes take a short write's reason from the last error, whoever left it.
static void forget_errors()
{
    errno = 0;
    SetLastError(0);
}

static file_offset regular_file_offset()
{
    struct _stat64 info {};
    if (_fstat64(0, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        return -1;
    }
    return _lseeki64(0, 0, SEEK_CUR);
}

// The runtime does not seek back over its read-ahead at exit.
static bool set_file_offset(file_offset offset)
{
    return _lseeki64(0, offset, SEEK_SET) == offset;
}
#else
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using file_offset = off_t;

static bool input_is_terminal() { return isatty(0) != 0; }

static void read_bytes_as_they_are(bool /*terminal*/) {}

// One thread, so the stream's lock buys nothing on a long run of bytes.
static int read_byte() { return getc_unlocked(stdin); }

// Besides LF, a canonical line ends at eol, and at eol2 with iexten; out of
// canonical mode, or under extproc, whose Enter comes as a bare CR, at a CR.
static void read_line_ends(unsigned char (&ends)[2])
{
    termios mode{};
    if (tcgetattr(0, &mode) != 0) {
        mode.c_lflag = 0;
    }
    if ((mode.c_lflag & ICANON) == 0 || (mode.c_lflag & EXTPROC) != 0) {
        ends[0] = '\r';
        return;
    }
    if (mode.c_cc[VEOL] != _POSIX_VDISABLE) {
        ends[0] = mode.c_cc[VEOL];
    }
    if (mode.c_cc[VEOL2] != _POSIX_VDISABLE && (mode.c_lflag & IEXTEN) != 0) {
        ends[1] = mode.c_cc[VEOL2];
    }
}

// After a hang-up a read gives end of input, and the mode can no longer be read.
static bool terminal_hung_up()
{
    termios mode{};
    return tcgetattr(0, &mode) != 0;
}

// A file-size limit is then a write error, not a death with a truncated card.
static void ignore_file_size_signal() { (void)signal(SIGXFSZ, SIG_IGN); }

static void forget_errors() { errno = 0; }

static file_offset regular_file_offset()
{
    struct stat info {};
    if (fstat(0, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return lseek(0, 0, SEEK_CUR);
}

// Flushing the input first drops its read-ahead, which exit would otherwise
// seek back over from wherever the offset then stands.
static bool set_file_offset(file_offset offset)
{
    return fflush(stdin) == 0 && lseek(0, offset, SEEK_SET) == offset;
}
#endif

// The card, in the order it is printed; static storage starts them at zero.
int no;
char name[31];
int age;
float high;
float weight;

// Counted by hand, since msvcrt's and UCRT's ftell, as Wine runs them,
// miscount a file that grew.
static file_offset taken;  // the answers' bytes: all read but the name's end
static bool terminal;
// Where a regular file stood before the first read; -1 for any other input.
static file_offset start;
static int read_error;  // the first failure's reason, of each kind
static int write_error;

// The reason for the failure just seen, which a C library may leave unset.
static int reason() { return errno != 0 ? errno : EIO; }

static void note_end_of_input()
{
    if (read_error == 0 && (ferror(stdin) != 0 || (terminal && terminal_hung_up()))) {
        read_error = reason();
    }
}

// Inline, so that a long run of blanks or digits reads at the C library's pace.
static inline int next_byte()
{
    const int c = read_byte();
    if (c == EOF) {
        note_end_of_input();
        return c;
    }
    ++taken;
    return c;
}

// Errors are forgotten on both sides, so that no reason is another call's.
static void flush_output()
{
    forget_errors();
    if (fflush(stdout) == EOF && write_error == 0) {
        write_error = reason();
    }
    forget_errors();
}

// What each byte is to the two reads, looked up once per byte: white space
// and digits as in the C locale, which the program never leaves, LF a line end
// too; any other byte is none of these. Data the program starts with, so that
// starting costs nothing: rows of sixteen bytes, from tab to CR, the blank and
// the digits.
enum : unsigned char { space = 1, digit = 2, line_end = 4 };
static unsigned char kinds[UCHAR_MAX + 1] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, space, space | line_end, space, space, space, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    space, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    digit, digit, digit, digit, digit, digit, digit, digit, digit, digit};

// A terminal's line end is white space to both reads, as LF is, and never a
// digit, whatever byte the terminal ends its lines with.
static void add_line_ends()
{
    unsigned char ends[2] = {'\n', '\n'};
    read_line_ends(ends);
    kinds[ends[0]] = kinds[ends[1]] = space | line_end;
}

static int kind(int c) { return c == EOF ? 0 : kinds[c]; }
static bool is_space(int c) { return (kind(c) & space) != 0; }
static bool is_digit(int c) { return kind(c) == digit; }
static bool ends_line(int c) { return (kind(c) & line_end) != 0; }

static int within_int(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// By hand: "%d" is undefined on overflow, and here any number of digits is
// read. It returns the byte it stopped at, which the word read takes first.
static int read_number(int& number)
{
    int c = next_byte();
    while (is_space(c)) {
        c = next_byte();
    }
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = next_byte();
    }
    const bool any = is_digit(c);  // apart from the loop, which so reads at full pace
    long long value = 0;
    for (; is_digit(c); c = next_byte()) {
        if (value <= INT_MAX) {
            value = value * 10 + (c - '0');
        }
    }
    if (any) {
        number = within_int(negative ? -value : value);
    }
    return c;
}

// By hand too: glibc's and musl's "%s" read on after an error, and UCRT's, as
// Wine runs it, past a full word. It starts at `c`, the byte the number read
// stopped at.
static void read_word(int c, char (&word)[sizeof name])
{
    while (is_space(c)) {
        c = next_byte();
    }
    size_t length = 0;
    while (c != EOF && !is_space(c)) {
        word[length++] = static_cast<char>(c);
        if (length == sizeof word - 1) {
            break;  // full, so no byte after it is waited for
        }
        c = next_byte();
    }
    word[length] = '\0';
    if (is_space(c)) {
        --taken;  // the white space after the word is not the answer's
    }
    // At a terminal the rest of the name's line is the answer's too, so that
    // none of it reaches the shell.
    if (terminal && length != 0) {
        while (c != EOF && !ends_line(c)) {
            c = next_byte();
        }
    }
}

static void set_up()
{
    // Written only at the flushes, where a failure is caught with its reason.
    static char outbuf[BUFSIZ];
    (void)setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    ignore_file_size_signal();
    // A terminal is read a byte at a time, so that nothing past the answer
    // lines is taken from whoever reads it next.
    terminal = input_is_terminal();
    if (terminal) {
        (void)setvbuf(stdin, nullptr, _IONBF, 0);
        add_line_ends();
    }
    read_bytes_as_they_are(terminal);
    start = regular_file_offset();
}

static void report(int error, const char* what)
{
    if (error != 0) {
        (void)fprintf(stderr, "datacard: %s error: %s\n", what, strerror(error));
    }
}

// The exit status: 1 after any failure to read or to write, else 0.
static int finish()
{
    // A later reader of the same file starts where the name ended, however
    // far the library read ahead and however the file grew meanwhile.
    if (start >= 0 && !set_file_offset(start + taken) && read_error == 0) {
        read_error = reason();
    }
    // Flushed before the close, which may drop its own flush's failure.
    flush_output();
    if (fclose(stdout) == EOF && write_error == 0) {
        write_error = reason();
    }
    report(read_error, "read");
    report(write_error, "write");
    return read_error != 0 || write_error != 0 ? 1 : 0;
}

int main()
{
    set_up();
    puts("---------Program By---------");
    puts("---------Welcome eveone.--------");
    printf("Input No. : ");
    flush_output();
    const int after_number = read_number(no);
    printf("Input Your Name : ");
    flush_output();
    read_word(after_number, name);
    puts("---------Program By---------");
    printf("Your No. %d\n", no);
    printf("Your Name : %s\n Good", name);
    printf("Your Age : %d\n", age);
    printf("Your High : %f\n", static_cast<double>(high));
    printf("Your Weight : %f\n", static_cast<double>(weight));
    printf("--------------------");
    return finish();
}
