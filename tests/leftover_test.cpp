// SPDX-License-Identifier: MIT
// What the program leaves of its input for whoever reads it next.

#include "run_datacard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datacard_test::Options;
using datacard_test::run_datacard;

// What a later reader of the same input gets once the program has ended. The
// library reads a pipe ahead in blocks, so what followed the name is gone with
// the program, unless the caller turned that buffering off; from a regular
// file it is left where the name ended, the line break after it included.
TEST(Leftover, WhatFollowsTheNameIsForTheNextReaderOnlyWhereTheInputAllows)
{
    struct Case {
        const char* how;
        const char* command;  // run by sh with the words that start the program as "$@"
        const char* leftover;
    };
    // The buffering tool preloads a library of its own, which the address
    // sanitizer's run-time would otherwise refuse to share the process with.
    const std::string setup = "ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0; export "
                              "ASAN_OPTIONS; f=$(mktemp); printf '1 A\\n2 B\\n' >\"$f\"; ";
    for (const Case& c :
         {Case{"from a pipe", "cat \"$f\" | { \"$@\" >/dev/null; cat; }", ""},
          Case{"from a pipe read unbuffered", "cat \"$f\" | { stdbuf -i0 \"$@\" >/dev/null; cat; }",
               "2 B\n"},
          Case{"from a regular file", "{ \"$@\" >/dev/null; cat; } <\"$f\"", "\n2 B\n"}}) {
        SCOPED_TRACE(c.how);
        const std::string script = setup + c.command + "; rm -f \"$f\"";
        Options options;
        options.program = "/bin/sh";
        options.args = {"-c", script, "sh"};
        for (const std::string& word : datacard_test::program_command())
            options.args.push_back(word);
        const auto r = run_datacard("", options);
        EXPECT_EQ(r.out, c.leftover);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exit_status, 0);
    }
}

}  // namespace
