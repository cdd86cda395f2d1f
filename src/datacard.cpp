// SPDX-License-Identifier: MIT
// datacard: asks for a number and a name and shows them on a personal data card.

// The C library's own headers, which C++ defines too, rather than the C++
// library's wrappers of them. The program uses nothing else of the C++
// library, so it builds where a C library has no C++ library beside it: the
// Linux archives' programs are linked with Debian's musl, which has none.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

// The platform's edge, and all of it. Whether standard input is a terminal
// decides how it is read (see main); without a way to tell, every input is
// read as a stream. The number read goes a character at a time and may see
// hundreds of megabytes of blanks or digits from a pipe or a file; with one
// thread the stream lock buys nothing there, so POSIX's lock-free read is
// used. At a terminal a person types far slower than any read, so the
// lock-free call would gain nothing there, and the standard one serves.
#if defined(_WIN32)
#include <io.h>
static bool input_is_terminal() { return _isatty(0) != 0; }
static int read_char(bool) { return getc(stdin); }
#elif __has_include(<unistd.h>)
#include <unistd.h>
static bool input_is_terminal() { return isatty(0) != 0; }
static int read_char(bool terminal) { return terminal ? getc(stdin) : getc_unlocked(stdin); }
#else
static bool input_is_terminal() { return false; }
static int read_char(bool) { return getc(stdin); }
#endif
// Windows' C runtimes read a pipe or a file in text mode, which holds a CR
// back until the byte after it arrives (to make CR LF into LF), so a CR that
// ends the name on a pipe held open would wait for more input; text mode also
// takes a Ctrl-Z byte for the end of the input. Bytes are taken as they are
// instead; a console keeps the runtime's line handling. POSIX's exit leaves a
// seekable input where the stream had got to, the name's end, for the next
// reader; the Windows runtimes leave it where their read-ahead stopped, so the
// program puts it back itself, and a failure to is a read error, since the
// next reader would lose what lay between.
#if defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
static void take_bytes_as_they_are(bool terminal)
{
    // Fails only on a closed descriptor, whose first read fails all the same.
    if (!terminal) {
        (void)_setmode(0, _O_BINARY);
    }
}
static bool leave_input_where_the_name_ended(bool terminal)
{
    struct _stat64 st;
    return terminal || _fstat64(0, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG ||
           fseek(stdin, 0, SEEK_CUR) == 0;
}
#else
static void take_bytes_as_they_are(bool /*terminal*/) {}
static bool leave_input_where_the_name_ended(bool /*terminal*/) { return true; }
#endif
// In glibc the lock-free error test is a macro, which spares every run the
// binding of a library call: about 1,300 of the 18,000 or so instructions
// the program adds to a process's start-up.
#if defined(__GLIBC__)
static bool read_failed() { return ferror_unlocked(stdin) != 0; }
#else
static bool read_failed() { return ferror(stdin) != 0; }
#endif

// The card, in the order it is printed. Static storage starts them at zero;
// age, height and weight are never asked for, so they always show zero.
int no;
char name[31];
int age;
float high;
float weight;

int main()
{
    // Fully buffered, with room for the whole card, so that output is written
    // only at the flushes below (on Windows, whose text mode adds the CRs, in
    // a write a line), where a failure can be caught together with its reason.
    static char outbuf[BUFSIZ];
    // Cannot fail: the mode is a valid one and nothing has been written yet.
    (void)setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);

    // Whatever is read from a terminal beyond the answer lines is lost to
    // whoever reads it next, the shell as a command most of all, and a
    // terminal out of canonical mode hands over everything typed ahead in one
    // read. Unbuffered, the library reads a terminal a byte at a time and so
    // never takes more than it is asked for; people type slowly, so the cost
    // is never seen. Other input keeps the library's own buffering, and a
    // caller who asked for none (to leave what follows the name in a pipe)
    // still gets none.
    const bool terminal = input_is_terminal();
    if (terminal) {
        // Cannot fail, for the same reasons as above.
        (void)setvbuf(stdin, nullptr, _IONBF, 0);
    }
    take_bytes_as_they_are(terminal);

    int werr = 0;  // the first write failure's reason
    int rerr = 0;  // the read failure's reason; no read is made after one

    puts("---------Program By---------");
    puts("---------Welcome eveone.--------");
    printf("Input No. : ");

    // The prompt must stand on screen while the user types.
    if (fflush(stdout) == EOF) {
        werr = errno;
    }

    // Read by hand rather than with "%d": the library's conversion is undefined
    // on overflow and keeps every digit in memory. This one takes any number of
    // digits in constant space and saturates at the ends of the int range.
    {
        int c = read_char(terminal);
        while (c == ' ' || (c >= '\t' && c <= '\r')) {
            c = read_char(terminal);
        }
        bool neg = false;
        if (c == '-' || c == '+') {
            neg = c == '-';
            c = read_char(terminal);
        }
        if (c >= '0' && c <= '9') {
            // Once past INT_MAX the value is out of range whatever follows,
            // so it stops growing, but the digits are still consumed.
            long long value = 0;
            while (c >= '0' && c <= '9') {
                if (value <= INT_MAX) {
                    value = value * 10 + (c - '0');
                }
                c = read_char(terminal);
            }
            if (neg) {
                no = value > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-value);
            } else {
                no = value > INT_MAX ? INT_MAX : static_cast<int>(value);
            }
        }
        if (c != EOF) {
            // The character that ended the number belongs to the name. One
            // character of push-back after a read is always granted; were it
            // refused, the name would silently lose that character, so a
            // refusal is a failed read like any other. The library gives no
            // reason for it.
            if (ungetc(c, stdin) == EOF) {
                rerr = EIO;
            }
        } else if (read_failed()) {
            // Unlike end of input, an error does not stick: a later read could
            // succeed and take the number's text for the name.
            rerr = errno;
        }
    }

    printf("Input Your Name : ");
    if (fflush(stdout) == EOF && werr == 0) {
        werr = errno;
    }

    if (rerr == 0) {
        // The width keeps a long word inside the buffer; what does not fit is left in the stream.
        static_assert(sizeof name == 31, "the width in the format below is the capacity less one");
        // No word (end of input first) leaves the name empty, and the card shows it so.
        const bool took_word = scanf("%30s", name) == 1;
        // Told apart from end of input by the stream's flag; it may have come
        // after the word.
        if (read_failed()) {
            rerr = errno;
        } else if (took_word && terminal) {
            // At a terminal the line that holds the name is the answer, through
            // its end however long it is, so that none of it reaches the next
            // reader; a line typed after it is not touched. Raw mode ends a
            // line with CR.
            int c = getc(stdin);
            while (c != EOF && c != '\n' && c != '\r') {
                c = getc(stdin);
            }
            if (read_failed()) {
                rerr = errno;
            }
        }
    }

    // The reads are over: a later reader of the same file starts where the name ended.
    if (!leave_input_where_the_name_ended(terminal) && rerr == 0) {
        rerr = errno;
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
    // (Windows' runtimes do, seen under Wine), where fflush reports it.
    if (fflush(stdout) == EOF && werr == 0) {
        werr = errno;
    }
    if (fclose(stdout) == EOF && werr == 0) {
        werr = errno;
    }

    // If even these lines cannot be written, the exit status still tells.
    int status = 0;
    if (rerr != 0) {
        (void)fprintf(stderr, "datacard: read error: %s\n", strerror(rerr));
        status = 1;
    }
    if (werr != 0) {
        (void)fprintf(stderr, "datacard: write error: %s\n", strerror(werr));
        status = 1;
    }
    return status;
}
