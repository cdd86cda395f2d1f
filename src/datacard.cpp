// SPDX-License-Identifier: MIT
// datacard: asks for a number and a name and shows them on a personal data card.

// The C library's own headers rather than the C++ library's wrappers: nothing
// else of the C++ library is used, so the program builds where a C library
// has no C++ library beside it, as the Linux archives' musl has none.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

// The platform's edge, and all of it.
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

using file_offset = long long;

// A console only: _isatty is true for any character device, NUL included,
// and such a device is read as a stream.
static bool input_is_terminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// Text mode holds a CR back until the byte after it arrives, so a CR that
// ends the name would wait for more input, and it takes a Ctrl-Z byte for the
// end of the input. A console keeps the runtime's line handling.
static void read_bytes_as_they_are(bool terminal)
{
    // Fails only on a closed descriptor, whose first read fails all the same.
    if (!terminal) {
        (void)_setmode(0, _O_BINARY);
    }
}

static int read_byte() { return getc(stdin); }

// The console hands over a line at a time and ends it its own way.
static int other_line_end() { return '\r'; }

static void report_file_limit_as_write_error() {}

// The runtimes take the reason for a write that stops short from the
// system's last error, whatever call left it there.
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

// The runtime leaves its read-ahead where it is at exit, so nothing undoes this.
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

// A long run of blanks or digits is read a byte at a time, and with one
// thread the stream's lock buys nothing.
static int read_byte() { return getc_unlocked(stdin); }

// Out of canonical mode Enter sends a carriage return, which ends the line.
// A canonical terminal ends its lines with a line feed alone: a carriage
// return is then part of the line, and what follows it must not reach the
// shell.
static int other_line_end()
{
    struct termios mode {};
    const bool canonical = tcgetattr(0, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
    return canonical ? '\n' : '\r';
}

// Rather than die of the signal, with a truncated card and no word of why.
static void report_file_limit_as_write_error() { (void)signal(SIGXFSZ, SIG_IGN); }

static void forget_errors() { errno = 0; }

static file_offset regular_file_offset()
{
    struct stat info {};
    if (fstat(0, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return lseek(0, 0, SEEK_CUR);
}

// At exit the C library would move the offset back by what it had read ahead
// and not handed over, from wherever the offset then is, so that is dropped
// first: a flush of an input stream does that.
static bool set_file_offset(file_offset offset)
{
    return fflush(stdin) == 0 && lseek(0, offset, SEEK_SET) == offset;
}
#endif

// The card, in the order it is printed. Static storage starts them at zero;
// age, height and weight are never asked for, so they always show zero.
int no;
char name[31];
int age;
float high;
float weight;

// The reason for a failure, which a C library may leave unset. Errors are
// forgotten before each call whose failure is reported, so that none is given
// for another call's.
static int reason() { return errno != 0 ? errno : EIO; }

static bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static bool is_digit(int c) { return c >= '0' && c <= '9'; }

int main()
{
    // Fully buffered, with room for the whole card, so that output is written
    // only at the flushes below, where a failure can be caught with its reason.
    static char outbuf[BUFSIZ];
    // Cannot fail: the mode is a valid one and nothing has been written yet.
    (void)setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    report_file_limit_as_write_error();
    int write_error = 0;  // the first write failure's reason
    // Each flush comes before the reads that follow it, so it leaves no error
    // behind for them either.
    auto flush_output = [&write_error] {
        forget_errors();
        if (fflush(stdout) == EOF && write_error == 0) {
            write_error = reason();
        }
        forget_errors();
    };

    // Whatever is read from a terminal beyond the answer lines is lost to
    // whoever reads it next, the shell most of all, and a terminal out of
    // canonical mode hands over everything typed ahead in one read.
    // Unbuffered, the library reads it a byte at a time, never more than it
    // is asked for. Other input keeps the library's buffering.
    const bool terminal = input_is_terminal();
    if (terminal) {
        // Cannot fail, for the same reasons as above.
        (void)setvbuf(stdin, nullptr, _IONBF, 0);
    }
    read_bytes_as_they_are(terminal);
    const file_offset start = regular_file_offset();

    // Every byte comes through here. After the end of the input or a failed
    // read nothing more is read: C libraries differ on whether either sticks,
    // and a read after a failure could take the number's text for the name.
    int read_error = 0;
    bool input_over = false;
    file_offset taken = 0;  // bytes read, all of them the answers'
    auto next = [&] {
        if (input_over) {
            return EOF;
        }
        const int c = read_byte();
        if (c != EOF) {
            ++taken;
        } else {
            input_over = true;
            if (ferror(stdin) != 0) {
                read_error = reason();
            }
        }
        return c;
    };

    puts("---------Program By---------");
    puts("---------Welcome eveone.--------");
    printf("Input No. : ");
    // The prompt must stand on screen while the user types.
    flush_output();

    // Read by hand rather than with "%d", whose conversion is undefined on
    // overflow: this takes any number of digits in constant space and
    // saturates at the ends of the int range.
    int c = next();
    while (is_space(c)) {
        c = next();
    }
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = next();
    }
    if (is_digit(c)) {
        // Once past INT_MAX the value is out of range whatever follows, so it
        // stops growing, but the digits are still consumed.
        long long value = 0;
        while (is_digit(c)) {
            if (value <= INT_MAX) {
                value = value * 10 + (c - '0');
            }
            c = next();
        }
        if (negative) {
            no = value > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-value);
        } else {
            no = value > INT_MAX ? INT_MAX : static_cast<int>(value);
        }
    }
    // The byte that ended the number, if any, is where the name begins.

    printf("Input Your Name : ");
    flush_output();

    // One word, read by hand as well, since the C libraries' "%s" differ: one
    // reads on after a failed read, another reads a byte past a full word.
    // A full word ends the read, so a name that fills the buffer needs no
    // byte after it; what does not fit is left for what follows.
    while (is_space(c)) {
        c = next();
    }
    size_t length = 0;
    while (c != EOF && !is_space(c)) {
        name[length++] = static_cast<char>(c);
        if (length == sizeof name - 1) {
            break;
        }
        c = next();
    }
    // The rest of the buffer is still zero from the start, and ends the word.
    if (is_space(c)) {
        // The white space that ended the word is not part of the answer.
        --taken;
    }
    if (terminal && length != 0) {
        // At a terminal the line that holds the name is the answer, through its
        // end however long it is, so that none of it reaches the next reader;
        // a line typed after it is not touched.
        const int line_end = other_line_end();
        while (c != EOF && c != '\n' && c != line_end) {
            c = next();
        }
    }

    // A later reader of the same file starts where the name ended, however
    // far the library had read ahead and however the file has grown since.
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

    // A card that could not be written must not end in success. It is flushed
    // before the close, since a close may drop a failure of the flush it makes
    // (Windows' runtimes do), where fflush reports it.
    flush_output();
    if (fclose(stdout) == EOF && write_error == 0) {
        write_error = reason();
    }

    // If even these lines cannot be written, the exit status still tells.
    int status = 0;
    if (read_error != 0) {
        (void)fprintf(stderr, "datacard: read error: %s\n", strerror(read_error));
        status = 1;
    }
    if (write_error != 0) {
        (void)fprintf(stderr, "datacard: write error: %s\n", strerror(write_error));
        status = 1;
    }
    return status;
}
