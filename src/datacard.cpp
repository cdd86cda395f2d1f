// datacard: asks for a number and a name and shows them on a personal data card.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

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
    int werr = 0;  // the first write failure's reason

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
    // Unlocked reads: there is one thread, and the loops may see hundreds of
    // megabytes of blanks or digits.
    {
        int c = getc_unlocked(stdin);
        while (c == ' ' || (c >= '\t' && c <= '\r')) {
            c = getc_unlocked(stdin);
        }
        bool neg = false;
        if (c == '-' || c == '+') {
            neg = c == '-';
            c = getc_unlocked(stdin);
        }
        if (c >= '0' && c <= '9') {
            // Once past INT_MAX the value is out of range whatever follows,
            // so it stops growing, but the digits are still consumed.
            long long value = 0;
            while (c >= '0' && c <= '9') {
                if (value <= INT_MAX) {
                    value = value * 10 + (c - '0');
                }
                c = getc_unlocked(stdin);
            }
            if (neg) {
                no = value > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-value);
            } else {
                no = value > INT_MAX ? INT_MAX : static_cast<int>(value);
            }
        }
        // The character that ended the number belongs to the name. One
        // character of push-back after a read is always granted.
        if (c != EOF) {
            (void)std::ungetc(c, stdin);
        }
    }

    std::printf("Input Your Name : ");
    if (std::fflush(stdout) == EOF && werr == 0) {
        werr = errno;
    }

    // The width keeps a long word inside the buffer; what does not fit stays unread.
    static_assert(sizeof name == 31, "the width in the format below is the capacity less one");
    // A failed read leaves the name empty, and the card shows it so.
    (void)std::scanf("%30s", name);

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
    if (werr != 0) {
        // If even this cannot be written, the exit status still tells.
        (void)std::fprintf(stderr, "datacard: write error: %s\n", std::strerror(werr));
        return 1;
    }
    return 0;
}
