// datacard: asks for a number and a name and shows them on a personal data card.

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

// The platform's edge, and all of it. The number read goes a character at a
// time and may see hundreds of megabytes of blanks or digits; with one thread
// the stream lock buys nothing, so the lock-free calls are used where the C
// library has them (the error test is inlined there, which keeps start-up
// short). And whether standard input is a terminal decides how it is buffered
// (see main). Elsewhere the standard calls do, a little slower, and every
// input is treated as a stream.
#if defined(_WIN32)
#include <io.h>
static int read_char() { return _getc_nolock(stdin); }
static bool read_failed() { return std::ferror(stdin) != 0; }
static bool input_is_terminal() { return _isatty(_fileno(stdin)) != 0; }
#elif defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
static int read_char() { return getc_unlocked(stdin); }
static bool read_failed() { return ferror_unlocked(stdin) != 0; }
static bool input_is_terminal() { return isatty(STDIN_FILENO) != 0; }
#else
static int read_char() { return std::getc(stdin); }
static bool read_failed() { return std::ferror(stdin) != 0; }
static bool input_is_terminal() { return false; }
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
    // Fully buffered, with room for the whole card, so that output reaches the
    // descriptor only at the flushes below, where a failure can be caught
    // together with its reason.
    static char outbuf[BUFSIZ];
    // Cannot fail: the mode is a valid one and nothing has been written yet.
    (void)std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);

    // A terminal hands over one line per read, but only as much of it as the
    // buffer holds; the rest would stay queued after exit and reach the shell
    // as a command. A buffer larger than any terminal line makes the rest of
    // an answer line go with the program. Other input keeps the library's own
    // buffering, so that a caller who asked for none (to leave what follows
    // the name in a pipe) still gets none.
    if (input_is_terminal()) {
        constexpr std::size_t terminal_line_max = 65536;
        static char inbuf[terminal_line_max];
        // Cannot fail, for the same reasons as above.
        (void)std::setvbuf(stdin, inbuf, _IOFBF, sizeof inbuf);
    }

    int werr = 0;  // the first write failure's reason
    int rerr = 0;  // the read failure's reason; no read is made after one

    std::puts("---------Program By---------");
    std::puts("---------Welcome eveone.--------");
    std::printf("Input No. : ");

    // The prompt must stand on screen while the user types.
    if (std::fflush(stdout) == EOF) {
        werr = errno;
    }

    // Read by hand rather than with "%d": the library's conversion is undefined
    // on overflow and keeps every digit in memory. This one takes any number of
    // digits in constant space and saturates at the ends of the int range.
    {
        int c = read_char();
        while (c == ' ' || (c >= '\t' && c <= '\r')) {
            c = read_char();
        }
        bool neg = false;
        if (c == '-' || c == '+') {
            neg = c == '-';
            c = read_char();
        }
        if (c >= '0' && c <= '9') {
            // Once past INT_MAX the value is out of range whatever follows,
            // so it stops growing, but the digits are still consumed.
            long long value = 0;
            while (c >= '0' && c <= '9') {
                if (value <= INT_MAX) {
                    value = value * 10 + (c - '0');
                }
                c = read_char();
            }
            if (neg) {
                no = value > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-value);
            } else {
                no = value > INT_MAX ? INT_MAX : static_cast<int>(value);
            }
        }
        if (c != EOF) {
            // The character that ended the number belongs to the name. One
            // character of push-back after a read is always granted.
            (void)std::ungetc(c, stdin);
        } else if (read_failed()) {
            // Unlike end of input, an error does not stick: a later read could
            // succeed and take the number's text for the name.
            rerr = errno;
        }
    }

    std::printf("Input Your Name : ");
    if (std::fflush(stdout) == EOF && werr == 0) {
        werr = errno;
    }

    if (rerr == 0) {
        // The width keeps a long word inside the buffer; what does not fit is left in the stream.
        static_assert(sizeof name == 31, "the width in the format below is the capacity less one");
        // A failed read leaves the name empty, and the card shows it so; a
        // read error is told apart from end of input by the stream's flag.
        (void)std::scanf("%30s", name);
        if (read_failed()) {
            rerr = errno;
        }
    }

    std::puts("---------Program By---------");
    std::printf("Your No. %d\n", no);
    std::printf("Your Name : %s\n Good", name);
    std::printf("Your Age : %d\n", age);
    std::printf("Your High : %f\n", static_cast<double>(high));
    std::printf("Your Weight : %f\n", static_cast<double>(weight));
    std::printf("--------------------");

    // A card that could not be written must not end in success.
    if (std::fclose(stdout) == EOF && werr == 0) {
        werr = errno;
    }

    // If even these lines cannot be written, the exit status still tells.
    int status = 0;
    if (rerr != 0) {
        (void)std::fprintf(stderr, "datacard: read error: %s\n", std::strerror(rerr));
        status = 1;
    }
    if (werr != 0) {
        (void)std::fprintf(stderr, "datacard: write error: %s\n", std::strerror(werr));
        status = 1;
    }
    return status;
}
