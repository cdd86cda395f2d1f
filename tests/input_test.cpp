// SPDX-License-Identifier: MIT
// A read that fails is not end of input: it is reported, and no read follows it.

#include "card.h"
#include "failed_read.h"
#include "run_datacard.h"
#include "table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datacard_test::Input;
using datacard_test::Options;
using datacard_test::Output;
using datacard_test::piped_card;
using datacard_test::read_failure_reason;
using datacard_test::reports_errors;
using datacard_test::run_datacard;
using datacard_test::skipped_on_windows;
using datacard_test::windows_program;

struct Row {
    const char* behaviour;
    Input input;
    std::string typed;   // what the input holds before the failing read
    std::string number;  // as the card shows it
    std::string name;
    // Why the row's situation cannot be made for a Windows program, if it cannot.
    const char* not_on_windows = nullptr;
};

// Seen under Wine, with a probe program's getc as with this one: the read
// waited for input on an empty non-blocking pipe.
const char* const blocking_pipe =
    "Wine reads a pipe for a Windows program as if it blocked, whatever O_NONBLOCK says, so no "
    "read can find an input empty yet";

class ReadError : public testing::TestWithParam<Row> {};

TEST_P(ReadError, CardIsWholeAndTheErrorIsReportedWithStatusOne)
{
    const Row& row = GetParam();
    if (const char* why = skipped_on_windows(row.not_on_windows))
        GTEST_SKIP() << why;
    if (row.input == Input::BackgroundTerminal) {
        if (const auto missing = datacard_test::missing_terminal())
            GTEST_SKIP() << *missing;
    }
    Options options;
    options.input = row.input;
    const auto r = run_datacard(row.typed, options);
    EXPECT_EQ(r.out, piped_card(row.number, row.name));
    EXPECT_TRUE(reports_errors(r.err, {{"read", read_failure_reason(row.input)}}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.signal, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Input, ReadError,
    testing::Values(
        Row{"closed_standard_input", Input::Closed, "", "0", ""},
        Row{"a_directory_as_standard_input", Input::Directory, "", "0", ""},
        Row{"a_terminal_read_from_the_background", Input::BackgroundTerminal, "", "0", ""},
        Row{"nothing_yet_on_a_non_blocking_input", Input::NonBlockingPipe, "", "0", "",
            blocking_pipe},
        Row{"nothing_yet_after_the_digits", Input::NonBlockingPipe, "12", "12", "", blocking_pipe},
        Row{"nothing_yet_at_the_name_prompt", Input::NonBlockingPipe, "12\n", "12", "",
            blocking_pipe},
        // The word is whole only once white space or end of input follows it.
        Row{"nothing_yet_after_the_name", Input::NonBlockingPipe, "12 Ann", "12", "Ann",
            blocking_pipe}),
    datacard_test::ByBehaviour());

// The answers arrive after the number read failed and before the name read
// would be made: they must not be taken, the number's text least of all for
// the name.
TEST(Input, AnswersArrivingAfterAReadErrorAreNotTaken)
{
    if (const char* why = skipped_on_windows(blocking_pipe))
        GTEST_SKIP() << why;
    const std::string card = piped_card("0", "");
    Options options;
    options.input = Input::NonBlockingPipe;
    // Room for the banners and the number prompt only: the program is held at
    // the name prompt's flush, after its failed number read.
    options.output_room = card.find(datacard_test::name_prompt);
    options.late_input = "12\nAnn\n";
    const auto r = run_datacard("", options);
    EXPECT_EQ(r.out, card);
    EXPECT_TRUE(reports_errors(r.err, {{"read", read_failure_reason(Input::NonBlockingPipe)}}));
    EXPECT_EQ(r.exit_status, 1);
}

// The answers arrive a piece a read, as typed: the digits, the blank after
// them, the name, the line end; and each read fails in turn. A failed read
// takes nothing, the card shows the answers as far as they were read, and no
// read follows the failed one, which would take a piece meant for none.
struct FailedReadRow {
    const char* behaviour;
    int failing_read;    // counted from 1
    std::string number;  // as the card shows it
    std::string name;
};

class EachReadFails : public testing::TestWithParam<FailedReadRow> {};

TEST_P(EachReadFails, NoReadFollowsTheFailedOne)
{
    const FailedReadRow& row = GetParam();
    if (const auto missing = datacard_test::missing_tool("strace"))
        GTEST_SKIP() << *missing;
    datacard_test::FailedReadTrace trace(row.failing_read);
    Options options;
    options.pieces = {"7", " ", "Ann", "\n"};
    options.wrapper = {"/bin/sh", "-c", trace.command(R"sh("$(readlink /proc/self/fd/0)")sh"), "sh"};
    const auto r = run_datacard("", options);
    EXPECT_EQ(r.out, piped_card(row.number, row.name));
    EXPECT_TRUE(reports_errors(r.err, {{"read", read_failure_reason(Input::Pipe)}}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_TRUE(trace.failed_the_read_and_no_read_followed());
}

INSTANTIATE_TEST_SUITE_P(
    Input, EachReadFails,
    testing::Values(FailedReadRow{"the_first_read", 1, "0", ""},
                    FailedReadRow{"the_read_after_the_digits", 2, "7", ""},
                    FailedReadRow{"the_read_of_the_name", 3, "7", ""},
                    // The word is whole only once white space follows it.
                    FailedReadRow{"the_read_after_the_name", 4, "7", "Ann"}),
    datacard_test::ByBehaviour());

TEST(Input, ReadAndWriteErrorsAreBothReportedReadFirst)
{
    Options options;
    options.input = Input::Closed;
    options.output = Output::DevFull;
    const auto r = run_datacard("", options);
    EXPECT_TRUE(reports_errors(r.err, {{"read", read_failure_reason(Input::Closed)},
                                       {"write", datacard_test::write_failure_reason(Output::DevFull)}}));
    EXPECT_EQ(r.exit_status, 1);
}

}  // namespace
