// SPDX-License-Identifier: MIT
// Random inputs built from the pieces that matter to the two reads, each
// checked byte for byte against the card that a model of the reading rules
// gives, and for the success that every run must end in.
//
// The seed is fixed so that every run checks the same inputs; set
// DATACARD_SEED to try others, and DATACARD_RANDOM_INPUTS to change how many
// are tried. A failure names the seed and the input's index and prints the
// command that replays that input alone (DATACARD_RANDOM_INDEX). The inputs
// are dealt out to a few shards, which CTest runs side by side; a replay runs
// the test program itself, with every shard selected, and the one that owns
// the input checks it.

#include "card.h"
#include "run_datacard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace std::string_literals;

constexpr std::uint64_t default_seed = 20261215;
constexpr unsigned long default_inputs = 3000;
using datacard_test::name_capacity;

std::optional<unsigned long long> from_environment(const char* variable)
{
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    // strtoull would take a sign, and wrap a minus round to a huge count.
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!std::isdigit(static_cast<unsigned char>(*text)) || *end != '\0' || errno == ERANGE) {
        ADD_FAILURE() << variable << " is not a whole number from 0 to "
                      << std::numeric_limits<unsigned long long>::max() << ": " << text;
        return std::nullopt;
    }
    return value;
}

// Every draw takes the generator's raw output, whose sequence the standard
// fixes, so a seed gives the same inputs with any standard library.
class Pieces {
public:
    // Seeded from the seed and the index together, so that each input stands
    // alone and another seed gives other inputs, not the same ones shifted.
    Pieces(std::uint64_t seed, std::uint64_t index)
    {
        // seed_seq takes 32 bits of each value.
        const auto low = [](std::uint64_t v) { return static_cast<std::uint32_t>(v); };
        const auto high = [](std::uint64_t v) { return static_cast<std::uint32_t>(v >> 32); };
        std::seed_seq sequence{low(seed), high(seed), low(index), high(index)};
        rng_.seed(sequence);
    }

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
        static const std::string every_kind =
            " \t\n\v\f\r+-0123456789aZ.,:%\x1a\x7f\0\x80\xc3\xa9\xff"s;
        return run(length, every_kind);
    }

    std::mt19937_64 rng_;
};

// The reading rules, written again from the manual page's account of them and
// as plainly as possible, so that the program is checked against something
// that shares none of its code: the card that `input` must give.
std::string model_card(const std::string& input)
{
    const auto is_space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t at = 0;

    // The number: white space, an optional sign, digits. Past the int range
    // it stops at the nearer end.
    while (at < input.size() && is_space(input[at]))
        ++at;
    bool negative = false;
    if (at < input.size() && (input[at] == '+' || input[at] == '-')) {
        negative = input[at] == '-';
        ++at;
    }
    const long long beyond = static_cast<long long>(INT_MAX) + 2;
    long long magnitude = 0;
    bool any_digit = false;
    while (at < input.size() && is_digit(input[at])) {
        any_digit = true;
        magnitude = std::min(magnitude * 10 + (input[at] - '0'), beyond);
        ++at;
    }
    long long number = 0;
    if (any_digit)
        number = std::clamp(negative ? -magnitude : magnitude, static_cast<long long>(INT_MIN),
                            static_cast<long long>(INT_MAX));

    // The name: white space, then a word of at most the capacity less one,
    // shown up to a NUL inside it.
    while (at < input.size() && is_space(input[at]))
        ++at;
    std::string word;
    while (at < input.size() && !is_space(input[at]) && word.size() < datacard_test::name_kept)
        word += input[at++];
    word = word.substr(0, word.find('\0'));

    return datacard_test::piped_card(std::to_string(number), word);
}

// Shows an input or an output readably, and only its start if it is long.
std::string shown(const std::string& input, std::size_t most = 200)
{
    std::string s;
    for (const char c : input.substr(0, most)) {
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
    if (input.size() > most)
        s += "... (" + std::to_string(input.size()) + " bytes in all)";
    return s;
}

// Seed S+1 must not re-run seed S's inputs shifted by one.
TEST(RandomInputs, NeighbouringSeedsGiveOtherInputs)
{
    // Any two inputs may be alike (both empty, say), but not twenty in a row.
    std::string seed_s, next_seed;
    for (std::uint64_t i = 0; i < 20; ++i) {
        seed_s += Pieces(default_seed, i + 1).input() + '|';
        next_seed += Pieces(default_seed + 1, i).input() + '|';
    }
    EXPECT_NE(seed_s, next_seed);
}

// The shell's quoting of `text`, as one word.
std::string quoted(const std::string& text)
{
    std::string q = "'";
    for (const char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command that checks input `index` alone, against the same program, run
// the same way, as this run: the harness's variables go in it where they are set.
std::string replay_command(std::uint64_t seed, unsigned long long index, unsigned long long inputs)
{
    std::string command;
    for (const char* variable :
         {"DATACARD_TEST_PROGRAM", "DATACARD_TEST_LAUNCHER", "DATACARD_TEST_LINE_END"}) {
        if (const char* value = std::getenv(variable))
            command += std::string(variable) + "=" + quoted(value) + " ";
    }
    return command + "DATACARD_SEED=" + std::to_string(seed) +
           " DATACARD_RANDOM_INDEX=" + std::to_string(index) +
           " DATACARD_RANDOM_INPUTS=" + std::to_string(inputs) + " " +
           quoted(std::filesystem::read_symlink("/proc/self/exe").string());
}

constexpr unsigned long long shards = 4;

class EachShard : public testing::TestWithParam<unsigned long long> {};

// Whether the shard that owns an input is among the tests of this run, which
// the filter decides.
bool shard_is_in_this_run(unsigned long long shard)
{
    const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
    const std::string wanted = "GiveTheModelsCardAndSuccess/shard_" + std::to_string(shard);
    for (int i = 0; i < suite->total_test_count(); ++i) {
        if (suite->GetTestInfo(i)->name() == wanted)
            return suite->GetTestInfo(i)->should_run();
    }
    return false;
}

TEST_P(EachShard, GiveTheModelsCardAndSuccess)
{
    const auto shard = GetParam();
    const auto seed = from_environment("DATACARD_SEED").value_or(default_seed);
    const auto inputs = from_environment("DATACARD_RANDOM_INPUTS").value_or(default_inputs);
    const auto only = from_environment("DATACARD_RANDOM_INDEX");
    std::cout << "seed " << seed << ", dealt inputs #" << shard << ", #" << shard + shards
              << ", ... below " << inputs << (only ? ", only #" + std::to_string(*only) : "")
              << "\n";
    RecordProperty("seed", std::to_string(seed));

    // A run or a replay that checks nothing must not pass: there must be
    // inputs, the index must name one, and the shard that owns it must be in
    // the run.
    if (inputs == 0)
        FAIL() << "DATACARD_RANDOM_INPUTS=0 checks no input";
    if (only) {
        if (*only >= inputs)
            FAIL() << "DATACARD_RANDOM_INDEX=" << *only << " names no input: the inputs are #0 to #"
                   << inputs - 1 << " (DATACARD_RANDOM_INPUTS=" << inputs << ")";
        const auto owner = *only % shards;
        if (owner != shard) {
            if (shard_is_in_this_run(owner))
                GTEST_SKIP() << "input #" << *only << " is replayed by shard_" << owner;
            FAIL() << "input #" << *only << " is checked by shard_" << owner
                   << ", which this run leaves out; run the test program with no filter";
        }
    }

    // Past a few faults the rest mostly repeat them, at a start of the
    // program each; the report says where the shard stopped.
    constexpr int most_faults = 5;
    int faults = 0;
    unsigned long long checked = 0;
    auto i = shard;
    for (; i < inputs && faults < most_faults; i += shards) {
        if (only && *only != i)
            continue;
        ++checked;
        const std::string input = Pieces(seed, i).input();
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
        else if (const std::string card = model_card(input); r.out != card)
            fault = "the card is not the model's: \"" + shown(card, 400) + "\"";
        if (!fault.empty()) {
            ++faults;
            ADD_FAILURE() << fault << "\n  seed " << seed << ", input #" << i << ": \""
                          << shown(input) << "\"\n  output: \"" << shown(r.out, 400)
                          << "\"\n  standard error: " << r.err
                          << "\n  replay: " << replay_command(seed, i, inputs);
        }
    }
    const auto dealt = only ? 1 : inputs > shard ? (inputs - shard - 1) / shards + 1 : 0;
    std::cout << "checked " << checked << " of the " << dealt << " inputs dealt";
    if (i < inputs)
        std::cout << ", then stopped early after " << most_faults << " failures: #" << i
                  << " and the later ones were not checked";
    std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(RandomInputs, EachShard, testing::Range(0ULL, shards),
                         [](const testing::TestParamInfo<unsigned long long>& shard) {
                             return "shard_" + std::to_string(shard.param);
                         });

}  // namespace
