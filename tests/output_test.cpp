// SPDX-License-Identifier: MIT
// A card that cannot be written must not be reported as success.

#include "card.h"
#include "run_datacard.h"
#include "table.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <string>

namespace {

using datacard_test::Options;
using datacard_test::Output;
using datacard_test::run_datacard;

const std::string card = datacard_test::piped_card("7", "Ann");
// Where each flush of the run ends: after the number prompt, after the name
// prompt, and at the end of the card.
const std::size_t number_prompt_end = card.find(datacard_test::name_prompt);
const std::size_t name_prompt_end = number_prompt_end + datacard_test::name_prompt.size();

struct Row {
    const char* behaviour;
    Output output;
    std::string input;
    std::size_t file_limit = 0;
    bool ignore_sigpipe = false;
    bool ignore_sigxfsz = false;
};

class WriteError : public testing::TestWithParam<Row> {};

TEST_P(WriteError, ReportedOnStandardErrorWithStatusOne)
{
    const Row& row = GetParam();
    Options options;
    options.output = row.output;
    options.file_limit = row.file_limit;
    options.ignore_sigpipe = row.ignore_sigpipe;
    // A Windows program knows no SIGXFSZ; under Wine the signal would end
    // Wine's own process, as it ends a probe program's (CONTRIBUTING.md).
    options.ignore_sigxfsz = row.ignore_sigxfsz || datacard_test::windows_program();
    if (row.output == Output::LimitedFile && row.file_limit == 0 && !options.ignore_sigxfsz &&
        datacard_test::has_launcher())
        GTEST_SKIP() << "a launcher may write files of its own before the program starts, and "
                        "valgrind does, dying of a file-size limit of nothing (CONTRIBUTING.md)";
    const auto r = run_datacard(row.input, options);
    EXPECT_TRUE(datacard_test::reports_errors(
        r.err, {{"write", datacard_test::write_failure_reason(row.output)}}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.signal, 0);
    if (row.output == Output::LimitedFile) {
        // Everything up to the limit arrived, in order.
        EXPECT_EQ(r.out, card.substr(0, row.file_limit));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Output, WriteError,
    testing::Values(Row{"disk_full", Output::DevFull, "7\nAnn\n"},
                    Row{"disk_full_when_the_input_is_empty", Output::DevFull, ""},
                    Row{"closed_standard_output", Output::Closed, "7\nAnn\n"},
                    Row{"closed_standard_output_when_the_input_holds_no_number", Output::Closed,
                        "abc"},
                    // A file-size limit, which raises SIGXFSZ at the write past it
                    // unless the program's parent ignores the signal for it.
                    Row{"file_full_from_the_start", Output::LimitedFile, "7\nAnn\n", 0},
                    Row{"file_full_with_sigxfsz_already_ignored", Output::LimitedFile,
                        "7\nAnn\n", 0, false, true},
                    // Each flush of the run is the one that fails in turn.
                    Row{"file_full_after_the_number_prompt", Output::LimitedFile, "7\nAnn\n",
                        number_prompt_end},
                    Row{"file_full_after_the_name_prompt", Output::LimitedFile, "7\nAnn\n",
                        name_prompt_end},
                    // The last flush, which writes the card before the close.
                    Row{"file_full_one_byte_before_the_end_of_the_card", Output::LimitedFile,
                        "7\nAnn\n", card.size() - 1},
                    Row{"reader_gone_with_sigpipe_ignored", Output::GoneReader, "7\nAnn\n", 0,
                        true}),
    datacard_test::ByBehaviour());

// Like any program, it is ended by the signal when the signal is not ignored,
// and then has nothing to say.
TEST(Output, ReaderGoneEndsTheProgramBySigpipeSilently)
{
    if (const char* why = datacard_test::skipped_on_windows(
            "a Windows program knows no SIGPIPE: under Wine its write fails instead"))
        GTEST_SKIP() << why;
    Options options;
    options.output = Output::GoneReader;
    const auto r = run_datacard("7\nAnn\n", options);
    EXPECT_EQ(r.signal, SIGPIPE);
    EXPECT_EQ(r.err, "");
}

}  // namespace
