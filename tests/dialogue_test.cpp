// SPDX-License-Identifier: MIT
// What a user types and the card that comes back, through pipes.

#include "card.h"
#include "run_datacard.h"
#include "table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datacard_test::Options;
using datacard_test::piped_card;
using datacard_test::run_datacard;

// The one card written out whole, byte for byte, so that the pieces every
// other test builds its cards from are checked against something that was
// not built from them.
TEST(Dialogue, OrdinaryAnswersGiveThisCardByteForByte)
{
    const auto r = run_datacard("7\nAnn\n");
    EXPECT_EQ(r.out, datacard_test::with_line_ends("---------Program By---------\n"
                                                   "---------Welcome eveone.--------\n"
                                                   "Input No. : Input Your Name : "
                                                   "---------Program By---------\n"
                                                   "Your No. 7\n"
                                                   "Your Name : Ann\n"
                                                   " GoodYour Age : 0\n"
                                                   "Your High : 0.000000\n"
                                                   "Your Weight : 0.000000\n"
                                                   "--------------------"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.signal, 0);
}

// Whether the input ends after the row's bytes. Where it need not, the pipe
// is held open: only the number and one word are ever read, so the program
// must finish while the rest of the input is still to come.
enum class Then { MoreMayCome, InputEnds };

struct Row {
    const char* behaviour;
    std::string input;
    std::string number;  // as the card shows it
    std::string name;    // as the card shows it
    Then then = Then::MoreMayCome;
};

class Answers : public testing::TestWithParam<Row> {};

TEST_P(Answers, CardShowsNumberAndName)
{
    const Row& row = GetParam();
    Options options;
    options.hold_input_open = row.then == Then::MoreMayCome;
    const auto r = run_datacard(row.input, options);
    EXPECT_FALSE(r.timed_out) << "waited for input it does not need";
    EXPECT_EQ(r.out, piped_card(row.number, row.name));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.signal, 0);
}

const std::string thirty(datacard_test::name_kept, 'n');

INSTANTIATE_TEST_SUITE_P(
    Dialogue, Answers,
    testing::Values(
        Row{"ordinary_answers", "7\nAnn\n", "7", "Ann"},
        Row{"a_blank_inside_the_name_keeps_only_the_first_word", "7\nAnn Lee\n", "7", "Ann"},
        Row{"lines_after_the_name_are_not_read", "7\nAnn Lee\nmore\n", "7", "Ann"},
        Row{"both_answers_on_one_line", "7 Ann\n", "7", "Ann"},
        Row{"digits_then_letters_split_into_number_and_name", "12abc\n", "12", "abc"},
        Row{"letters_first_leave_the_number_at_zero_and_become_the_name", "abc\n", "0", "abc"},
        Row{"a_sign_before_letters_is_lost", "-abc\n", "0", "abc"},
        Row{"a_sign_then_a_blank_is_no_number", "- 5\n", "0", "5"},
        Row{"a_lone_sign_at_end_of_input", "-", "0", "", Then::InputEnds},
        Row{"leading_blank_lines_and_blanks_are_skipped", "\n\n   \t7\n\n  Ann\n", "7", "Ann"},
        Row{"every_kind_of_white_space_is_skipped", " \t\n\v\f\r7 \t\n\v\f\rAnn\v", "7", "Ann"},
        Row{"a_negative_number_keeps_its_sign", "-5\nAnn\n", "-5", "Ann"},
        Row{"a_plus_sign_is_accepted_and_not_shown", "+5\nAnn\n", "5", "Ann"},
        Row{"minus_zero_is_zero", "-0\nAnn\n", "0", "Ann"},
        Row{"leading_zeros_do_not_count_toward_overflow",
            "000000000000000000000000000042 Ann\n", "42", "Ann"},
        // End of input is the ordinary end of an answer, not a failure.
        Row{"end_of_input_at_the_number_prompt", "", "0", "", Then::InputEnds},
        Row{"only_white_space_at_the_number_prompt", " \n\t\n", "0", "", Then::InputEnds},
        Row{"end_of_input_at_the_name_prompt", "7\n", "7", "", Then::InputEnds},
        Row{"end_of_input_right_after_the_digits", "7", "7", "", Then::InputEnds},
        Row{"a_name_without_a_final_line_break", "7\nAnn", "7", "Ann", Then::InputEnds},
        Row{"windows_line_endings", "7\r\nAnn\r\n", "7", "Ann"},
        // Line ends as a serial terminal or a test tool sends them: a CR ends
        // the name at once, with no byte after it.
        Row{"a_carriage_return_ends_each_answer", "7\rAnn\r", "7", "Ann"},
        Row{"a_carriage_return_ends_both_answers_on_one_line", "7 Ann\r", "7", "Ann"},
        // Not the end of the input, as a Windows console's Ctrl-Z then Enter is.
        Row{"a_ctrl_z_byte_is_an_ordinary_byte", "7 Ann\x1aLee\n", "7", "Ann\x1aLee"},
        Row{"bytes_above_127_are_kept_as_they_are", "7\n\xc3\xa9mile\xff\n", "7",
            "\xc3\xa9mile\xff"},
        Row{"a_name_of_exactly_the_capacity_less_one_is_kept_whole", "7\n" + thirty + "\n",
            "7", thirty},
        // Full, the name is whole: no byte after it is waited for.
        Row{"a_name_that_fills_the_buffer_needs_nothing_after_it", "7 " + thirty, "7", thirty},
        // The cut falls inside the two bytes of a UTF-8 character.
        Row{"the_cut_counts_bytes_not_characters",
            "7 " + thirty.substr(1) + "\xc3\xa9\n", "7", thirty.substr(1) + "\xc3"},
        Row{"a_word_one_byte_too_long_keeps_its_first_bytes", "7\n" + thirty + "X\n", "7",
            thirty},
        Row{"an_over_long_word_keeps_its_first_bytes",
            "7\n" + thirty + std::string(100000, 'X') + "\n", "7", thirty},
        Row{"the_largest_int", "2147483647 Ann\n", "2147483647", "Ann"},
        Row{"one_past_the_largest_int_saturates", "2147483648 Ann\n", "2147483647", "Ann"},
        Row{"far_past_the_largest_int_saturates", "99999999999999999999999 Ann\n", "2147483647",
            "Ann"},
        Row{"the_smallest_int", "-2147483648 Ann\n", "-2147483648", "Ann"},
        Row{"one_past_the_smallest_int_saturates", "-2147483649 Ann\n", "-2147483648", "Ann"},
        Row{"far_past_the_smallest_int_saturates", "-99999999999999999999999 Ann\n",
            "-2147483648", "Ann"},
        Row{"a_million_digits_are_all_consumed_before_the_name",
            std::string(1000000, '9') + "Ann\n", "2147483647", "Ann"}),
    datacard_test::ByBehaviour());

// Nothing of one run reaches the next: after a run with answers, a run with
// none shows the empty card.
TEST(Dialogue, NothingIsKeptBetweenRuns)
{
    ASSERT_EQ(run_datacard("9 Bob\n").out, piped_card("9", "Bob"));
    const auto r = run_datacard("");
    EXPECT_EQ(r.out, piped_card("0", ""));
    EXPECT_EQ(r.exit_status, 0);
}

// A NUL byte cannot be passed as a C string: the word stored holds it, and the
// card shows the name up to it.
TEST(Dialogue, NulByteInsideTheNameEndsWhatTheCardShows)
{
    const auto r = run_datacard(std::string("7 An\0n\n", 7));
    EXPECT_EQ(r.out, piped_card("7", "An"));
    EXPECT_EQ(r.exit_status, 0);
}

// A character device that is no terminal is read as a stream, not line by
// line: its endless NUL bytes fill the name, which the card shows empty.
TEST(Dialogue, ACharacterDeviceThatIsNoTerminalGivesTheCardAtOnce)
{
    Options options;
    options.input = datacard_test::Input::DevZero;
    const auto r = run_datacard("", options);
    EXPECT_FALSE(r.timed_out) << "read the device as a terminal, up to a line end";
    EXPECT_EQ(r.out, piped_card("0", ""));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
}

TEST(Dialogue, CommandLineArgumentsHaveNoEffect)
{
    for (const auto& args : {std::vector<std::string>{"--help"},
                             std::vector<std::string>{"-x", "Bob", "42"},
                             std::vector<std::string>{"--version"}}) {
        SCOPED_TRACE(args.front());
        Options options;
        options.args = args;
        const auto r = run_datacard("7 Ann\n", options);
        EXPECT_EQ(r.out, piped_card("7", "Ann"));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exit_status, 0);
    }
}

}  // namespace
