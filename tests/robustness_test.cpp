// Random inputs built from the pieces that matter to the two reads, and the
// properties that every run must have whatever the input was.
//
// The seed is fixed so that every run checks the same inputs; set
// DATACARD_SEED to try others, and DATACARD_RANDOM_INPUTS to change how many
// are tried. A failure names the seed and the input's index, which replay it.
// The inputs are dealt out to a few shards, which CTest runs side by side.

#include "expected.h"
#include "run_datacard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace std::string_literals;

constexpr std::uint64_t default_seed = 20261215;
constexpr unsigned long default_inputs = 3000;
constexpr std::size_t name_capacity = 31;  // bytes, the terminating NUL included

std::optional<unsigned long long> from_environment(const char* variable)
{
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') {
        ADD_FAILURE() << variable << " is not a number: " << text;
        return std::nullopt;
    }
    return value;
}

// Every draw takes the generator's raw output, whose sequence the standard
// fixes, so a seed gives the same inputs with any standard library.
class Pieces {
public:
    explicit Pieces(std::uint64_t seed) : rng_(seed) {}

    // The input ends after its last piece, so end of input comes anywhere:
    // before the number, right after its digits or its sign, between the
    // answers, right after the name.
    std::string input()
    {
        std::string in;
        // Half the inputs start the way a number does, so that the number is
        // taken about as often as it is missed.
        if (below(2) == 0) {
            if (below(2) == 0)
                in += blanks();
            if (below(2) == 0)
                in += run(1, "+-");
            in += digits();
        }
        const auto pieces = below(12);
        for (std::uint64_t i = 0; i < pieces; ++i) {
            switch (below(9)) {
            case 0: in += blanks(); break;
            case 1: in += run(1, "+-"); break;
            case 2: in += digits(); break;
            case 3: in += run(1 + below(40), letters); break;
            case 4: in += high_bytes(1 + below(8)); break;
            case 5: in += std::string(1 + below(3), '\0'); break;
            case 6: in += soup(1 + below(20)); break;
            case 7:
                // Long words are rarer: they cost time, and a few show the limit.
                if (below(8) == 0)
                    in += run(name_capacity + below(100000), letters);
                break;
            default: in += run(1 + below(3), "\n"); break;
            }
        }
        return in;
    }

private:
    static constexpr const char* letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    std::uint64_t below(std::uint64_t bound) { return rng_() % bound; }

    std::string run(std::uint64_t length, const std::string& alphabet)
    {
        std::string s;
        for (std::uint64_t i = 0; i < length; ++i)
            s += alphabet[below(alphabet.size())];
        return s;
    }

    std::string blanks() { return run(1 + below(4), " \t\n\v\f\r"); }

    // Mostly a few digits; now and then a run far past the 32-bit range.
    std::string digits()
    {
        if (below(16) == 0)
            return run(11 + below(200000), "0123456789");
        return run(1 + below(12), "0123456789");
    }

    std::string high_bytes(std::uint64_t length)
    {
        std::string s;
        for (std::uint64_t i = 0; i < length; ++i)
            s += static_cast<char>(128 + below(128));
        return s;
    }

    // Bytes of every kind side by side, so that each kind also meets each other.
    std::string soup(std::uint64_t length)
    {
        static const std::string every_kind = " \t\n\v\f\r+-0123456789aZ.,:%\x7f\0\x80\xc3\xa9\xff"s;
        return run(length, every_kind);
    }

    std::mt19937_64 rng_;
};

bool is_c_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The properties of a card from a run whose standard output is not a terminal.
// Returns what is wrong, or nothing.
std::optional<std::string> card_fault(const std::string& out, const std::string& input)
{
    // The card around the two answers, cut at two marks that stand for them.
    static const std::string marked = datacard_test::piped_card("\x01", "\x02");
    static const std::string head = marked.substr(0, marked.find('\x01'));
    static const std::string name_label =
        marked.substr(marked.find('\x01') + 1, marked.find('\x02') - marked.find('\x01') - 1);
    static const std::string tail = marked.substr(marked.find('\x02') + 1);
    if (out.compare(0, head.size(), head) != 0)
        return "does not begin with the banners, the two prompts and the card's banner";
    if (out.size() < head.size() + tail.size() ||
        out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
        return "does not end with zero age, height and weight and the twenty hyphens";

    const std::string middle = out.substr(head.size(), out.size() - head.size() - tail.size());
    const auto label = middle.find(name_label);
    if (label == std::string::npos)
        return "no name line after the number line";

    const std::string number = middle.substr(0, label);
    const bool negative = !number.empty() && number[0] == '-';
    const std::string digits = number.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
        (digits[0] == '0' && digits.size() > 1) || (negative && digits == "0"))
        return "the number line is not a decimal integer: \"" + number + "\"";
    if (digits.size() > 10)
        return "the number is out of the 32-bit range: " + number;
    const long long value = std::stoll(number);
    if (value < INT_MIN || value > INT_MAX)
        return "the number is out of the 32-bit range: " + number;

    const std::string name = middle.substr(label + name_label.size());
    if (name.size() > name_capacity - 1)
        return "the name holds " + std::to_string(name.size()) + " bytes";
    for (const char c : name) {
        if (is_c_space(c) || c == '\0')
            return "the name holds white space or a NUL";
    }
    if (input.find(name) == std::string::npos)
        return "the name is not a run of bytes from the input";
    return std::nullopt;
}

// Shows an input readably, and only its start if it is long.
std::string shown(const std::string& input)
{
    std::string s;
    for (const char c : input.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            s += c;
        } else {
            static const char hex[] = "0123456789abcdef";
            s += "\\x";
            s += hex[byte >> 4];
            s += hex[byte & 0xf];
        }
    }
    if (input.size() > 200)
        s += "... (" + std::to_string(input.size()) + " bytes in all)";
    return s;
}

constexpr unsigned long long shards = 4;

class RandomInputs : public testing::TestWithParam<unsigned long long> {};

TEST_P(RandomInputs, GiveAWholeCardAndSuccess)
{
    const auto shard = GetParam();
    const auto seed = from_environment("DATACARD_SEED").value_or(default_seed);
    const auto inputs = from_environment("DATACARD_RANDOM_INPUTS").value_or(default_inputs);
    std::cout << "seed " << seed << ", inputs " << shard << ", " << shard + shards
              << ", ... below " << inputs << "\n";
    RecordProperty("seed", std::to_string(seed));

    int faults = 0;
    for (auto i = shard; i < inputs && faults < 5; i += shards) {
        // One generator per input, so that a failing input is replayed from
        // the seed and its index alone.
        Pieces pieces(seed + i);
        const std::string input = pieces.input();
        const auto r = datacard_test::run_datacard(input);

        std::string fault;
        if (r.timed_out)
            fault = "did not exit";
        else if (r.signal != 0)
            fault = "killed by signal " + std::to_string(r.signal);
        else if (r.exit_status != 0)
            fault = "exit status " + std::to_string(r.exit_status);
        else if (!r.err.empty())
            fault = "wrote on standard error";
        else if (const auto card = card_fault(r.out, input))
            fault = *card;
        if (!fault.empty()) {
            ++faults;
            ADD_FAILURE() << fault << "\n  seed " << seed << ", input #" << i << ": \""
                          << shown(input) << "\"\n  output: \"" << shown(r.out)
                          << "\"\n  standard error: " << r.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Robustness, RandomInputs, testing::Range(0ULL, shards),
                         [](const testing::TestParamInfo<unsigned long long>& shard) {
                             return "shard_" + std::to_string(shard.param);
                         });

}  // namespace
