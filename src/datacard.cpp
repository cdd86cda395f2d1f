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
static int terminal_line_end() { return '\r'; }

static void ignore_file_size_signal() {}

// The runtimes take a short write's reason from the last error, whoever left it.
static void forget_errors()
{
    errno = 0;
    SetLastError(0);
}

// Where a regular file stands before the first read; -1 for any other input.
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

// What ends a line besides a line feed: out of canonical mode, Enter's
// carriage return; in canonical mode nothing, so the line feed again.
static int terminal_line_end()
{
    struct termios mode {};
    const bool canonical = tcgetattr(0, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
    return canonical ? '\n' : '\r';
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

static file_offset taken;  // the answers' bytes: all read but the name's end
static int read_error;     // the first failure's reason, of each kind
static int write_error;

// The reason for the failure just seen, which a C library may leave unset.
static int reason() { return errno != 0 ? errno : EIO; }

static int next_byte()
{
    const int c = read_byte();
    if (c != EOF) {
        ++taken;
    } else if (ferror(stdin) != 0 && read_error == 0) {
        read_error = reason();
    }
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

static bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static bool is_digit(int c) { return c >= '0' && c <= '9'; }

static int within_int(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

static int report(int error, const char* what)
{
    if (error == 0) {
        return 0;
    }
    (void)fprintf(stderr, "datacard: %s error: %s\n", what, strerror(error));
    return 1;
}

int main()
{
    // Written only at the flushes, where a failure is caught with its reason.
    static char outbuf[BUFSIZ];
    (void)setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    ignore_file_size_signal();
    // A terminal is read a byte at a time, so that nothing past the answer
    // lines is taken from whoever reads it next.
    const bool terminal = input_is_terminal();
    if (terminal) {
        (void)setvbuf(stdin, nullptr, _IONBF, 0);
    }
    read_bytes_as_they_are(terminal);
    const file_offset start = regular_file_offset();

    puts("---------Program By---------");
    puts("---------Welcome eveone.--------");
    printf("Input No. : ");
    flush_output();

    // By hand, since "%d" is undefined on overflow: any number of digits,
    // in constant space, kept within the int range.
    int c = next_byte();
    while (is_space(c)) {
        c = next_byte();
    }
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = next_byte();
    }
    if (is_digit(c)) {
        long long value = 0;
        for (; is_digit(c); c = next_byte()) {
            if (value <= INT_MAX) {
                value = value * 10 + (c - '0');
            }
        }
        no = within_int(negative ? -value : value);
    }

    printf("Input Your Name : ");
    flush_output();

    // By hand too: the C libraries' "%s" differ after a failure or a full word.
    while (is_space(c)) {
        c = next_byte();
    }
    size_t length = 0;
    while (c != EOF && !is_space(c)) {
        name[length++] = static_cast<char>(c);
        if (length == sizeof name - 1) {
            break;  // what does not fit is left for the next reader
        }
        c = next_byte();
    }
    if (is_space(c)) {
        --taken;  // the white space after the word is not the answer's
    }
    // At a terminal the rest of the name's line is the answer's too, so that
    // none of it reaches the shell.
    if (terminal && length != 0) {
        const int line_end = terminal_line_end();
        while (c != EOF && c != '\n' && c != line_end) {
            c = next_byte();
        }
    }
    // A later reader of the same file starts where the name ended, however
    // far the library read ahead and however the file grew meanwhile.
    if (start >= 0 && !set_file_offset(start + taken) && read_error == 0) {
        read_error = reason();
    }

    puts("---------Program By---------");
    printf("Your No. %d\n", no);
    printf("Your Name : %s\n Good", name);
    printf("Your Age : %d\n", age);
    printf("Your High : %f\n", static_cast<double>(high));
    printf("Your Weight : %f\n", static_cast<double>(weight));
    printf("--------------------");

    // Flushed before the close, which may drop its own flush's failure.
    flush_output();
    if (fclose(stdout) == EOF && write_error == 0) {
        write_error = reason();
    }
    const int status = report(read_error, "read");  // the read's line first
    return report(write_error, "write") | status;
}
