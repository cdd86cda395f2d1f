// A card that cannot be written must not be reported as success.

#include "run_datacard.h"

#include "table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using datacard_test::Options;
using datacard_test::Output;
using datacard_test::run_datacard;

struct Row {
    const char* behaviour;
    Output output;
    int reason;  // the errno the failing write reports
    // Empty or non-numeric text serves the rows named for failed reads, which expect the same
    // result as the valid card.
    std::string input;
};

// GoogleTest prints a failing parameter through this; without it the report would show Row as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Row& row) { return os << row.behaviour; }

class WriteError : public testing::TestWithParam<Row> {};

TEST_P(WriteError, ReportedOnStandardErrorWithStatusOne)
{
    const Row& row = GetParam();
    Options options;
    options.output = row.output;
    const auto r = run_datacard(row.input, options);
    // The whole of standard error is compared, so an extra message about the input would fail the
    // row too.
    EXPECT_EQ(r.err, std::string("datacard: write error: ") + std::strerror(row.reason) + "\n");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.signal, 0);
}

// Each output is paired with its own errno: ENOSPC for the full device, EBADF for a closed
// descriptor.
INSTANTIATE_TEST_SUITE_P(
    Output, WriteError,
    testing::Values(Row{"disk_full", Output::DevFull, ENOSPC, "7\nAnn\n"},
                    Row{"disk_full_with_failed_reads", Output::DevFull, ENOSPC, ""},
                    Row{"closed_standard_output", Output::Closed, EBADF, "7\nAnn\n"},
                    Row{"closed_standard_output_with_failed_reads", Output::Closed, EBADF,
                        "abc"}),
    datacard_test::ByBehaviour());

}  // namespace
