// SPDX-License-Identifier: MIT
// What the program leaves of its input for whoever reads it next.

#include "card.h"
#include "run_datacard.h"
#include "table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <locale.h>

namespace {

using datacard_test::Options;
using datacard_test::run_datacard;

// What a later reader of the same input gets once the program has ended. The
// library reads a pipe ahead in blocks, so what followed the name is gone with
// the program, unless the caller turned that buffering off; from a regular
// file it is left where the name ended, the line break after it included.
struct Row {
    const char* behaviour;
    // Run by sh with the words that start the program as "$@", and the input
    // "1 A", LF, "2 B", LF in the file "$f", unless the command writes another.
    std::string command;
    std::string leftover;
    // Why the row's situation cannot be made for a Windows program, if it cannot.
    const char* not_on_windows = nullptr;
    // Whether the row works through a library preloaded into the program.
    bool by_preloading = false;
    // A tool the command runs besides sh, cat, head and tail.
    const char* tool = nullptr;
    // The locale the command runs in, in place of the caller's.
    const char* locale = nullptr;
};

// Seen under Wine: the next reader got nothing.
const char* const no_stdbuf = "stdbuf sets the buffering of a program that uses the C library it "
                              "preloads into, which a Windows program does not";

// stdbuf upper-cases the name of the variable it sets in the caller's
// locale, which in a Turkish one gives _STDBUF_i, unknown to its library; the
// program, which never calls setlocale, reads in the C locale either way.
const std::string unbuffered = "LC_ALL=C stdbuf -i0 ";

class Leftover : public testing::TestWithParam<Row> {};

TEST_P(Leftover, WhatFollowsTheNameIsForTheNextReaderOnlyWhereTheInputAllows)
{
    const Row& row = GetParam();
    if (const char* why = datacard_test::skipped_on_windows(row.not_on_windows))
        GTEST_SKIP() << why;
    if (row.by_preloading && datacard_test::statically_linked())
        GTEST_SKIP() << "a statically linked program loads no preloaded library";
    if (row.tool != nullptr) {
        if (const auto missing = datacard_test::missing_tool(row.tool))
            GTEST_SKIP() << *missing;
    }
    if (row.locale != nullptr) {
        const locale_t installed = newlocale(LC_ALL_MASK, row.locale, nullptr);
        if (installed == nullptr)
            GTEST_SKIP() << "the locale " << row.locale << " is not installed (Debian: locales-all)";
        freelocale(installed);
    }
    const datacard_test::Temporary input("input", datacard_test::Temporary::File);
    std::ofstream(input.path()) << "1 A\n2 B\n";
    // The buffering tool preloads a library of its own, which the address
    // sanitizer's run-time would otherwise refuse to share the process with.
    std::string setup = R"sh(ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0
export ASAN_OPTIONS
f=)sh" + datacard_test::shell_word(input.path()) + "\n";
    if (row.locale != nullptr)
        setup += "LC_ALL=" + std::string(row.locale) + "\nexport LC_ALL\n";
    Options options;
    options.wrapper = {"/bin/sh", "-c", setup + row.command, "sh"};
    const auto r = run_datacard("", options);
    EXPECT_EQ(r.out, row.leftover);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Leftover, Leftover,
    testing::Values(
        Row{"from_a_pipe", R"sh(cat "$f" | { "$@" >/dev/null; cat; })sh", ""},
        // Far more than the library reads ahead: what it had not read is left.
        Row{"from_a_pipe_what_the_library_had_not_read",
            R"sh({ echo '1 Ann Lee'; seq -f 'line%05g' 20000; } | { "$@" >/dev/null; tail -n 1; })sh",
            "line20000\n", nullptr, false, "seq"},
        Row{"from_a_pipe_read_unbuffered",
            R"sh(cat "$f" | { )sh" + unbuffered + R"sh("$@" >/dev/null; cat; })sh",
            "2 B\n", no_stdbuf, true, "stdbuf"},
        Row{"from_a_pipe_read_unbuffered_in_a_turkish_locale",
            R"sh(cat "$f" | { )sh" + unbuffered + R"sh("$@" >/dev/null; cat; })sh",
            "2 B\n", no_stdbuf, true, "stdbuf", "tr_TR.UTF-8"},
        Row{"from_a_regular_file", R"sh({ "$@" >/dev/null; cat; } <"$f")sh", "\n2 B\n"},
        // Unbuffered, the library reads the byte that ends the name as its
        // own and would leave the file past it.
        Row{"from_a_regular_file_read_unbuffered",
            "{ " + unbuffered + R"sh("$@" >/dev/null; cat; } <"$f")sh", "\n2 B\n", no_stdbuf, true,
            "stdbuf"},
        // Far more than the library reads ahead at a time follows the name.
        Row{"from_a_regular_file_longer_than_the_read_ahead",
            R"sh({ echo '1 Ann Lee'; seq -f 'line%05g' 2000; } >"$f"
                { "$@" >/dev/null; head -n 2; } <"$f")sh",
            " Lee\nline00001\n", nullptr, false, "seq"},
        Row{"from_a_regular_file_the_rest_of_a_cut_word",
            R"sh(printf '1 %s%s\n2 B\n' )sh" + std::string(datacard_test::name_kept, 'n') +
                R"sh( XYZ >"$f"; { "$@" >/dev/null; cat; } <"$f")sh",
            "XYZ\n2 B\n"}),
    datacard_test::ByBehaviour());

// More is added to the file while the program is held at its name prompt,
// after the number was read and before the name is: the next reader still
// starts where the name ended. The blanks are more than the library reads
// ahead at a time.
TEST(Leftover, AFileThatGrowsDuringTheRunIsLeftWhereTheNameEnded)
{
    const std::string card = datacard_test::piped_card("7", "Ann");
    Options options;
    options.input = datacard_test::Input::RegularFile;
    options.output_room = card.find(datacard_test::name_prompt);
    options.late_input = "more\n";
    const auto r = run_datacard(std::string(8242, ' ') + "7 Ann Lee\n", options);
    EXPECT_EQ(r.out, card);
    EXPECT_EQ(r.unread, " Lee\nmore\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
}

}  // namespace
