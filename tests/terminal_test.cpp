// SPDX-License-Identifier: MIT
// What a person at a terminal sees: each prompt stands on screen while the
// program waits, the terminal echoes the answers, and the card follows.

#include "card.h"
#include "failed_read.h"
#include "run_datacard.h"
#include "table.h"
#include "terminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using datacard_test::name_prompt;
using datacard_test::number_prompt;
using datacard_test::Terminal;
using datacard_test::windows_program;

// Seen under Wine, with a probe program's getc as with this one: Ctrl-Z then
// Enter gave the Enter's line feed alone.
const char* const no_end_of_input_at_a_console =
    "a Windows console ends input at Ctrl-Z then Enter, not at Ctrl-D, and Wine's console drops "
    "a Ctrl-Z typed at a terminal, so no end of input can be typed to a Windows program here";

struct Row {
    const char* behaviour;
    // What is typed at each prompt the program stops at, in order; Enter is
    // CR, as a terminal sends it.
    std::vector<std::string> keys;
    std::string number;  // as the card shows it
    std::string name;
    // Why the row's situation cannot be made at a Windows program's console, if it cannot.
    const char* not_on_windows = nullptr;
};

class AtTheTerminal : public testing::TestWithParam<Row> {};

TEST_P(AtTheTerminal, PromptsWaitAndTheCardFollows)
{
    const Row& row = GetParam();
    if (const char* why = datacard_test::skipped_on_windows(row.not_on_windows))
        GTEST_SKIP() << why;
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    const std::vector<std::string> prompts{number_prompt, name_prompt};
    Terminal t;
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
        ASSERT_TRUE(t.shows_at_end(prompts.at(i))) << "screen so far:\n" << t.screen();
        ASSERT_TRUE(t.waits_for_input()) << "screen so far:\n" << t.screen();
        t.type(row.keys[i]);
    }
    const int status = t.finish();
    EXPECT_EQ(t.screen(), datacard_test::terminal_screen(row.keys, row.number, row.name));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

std::string repeated(const std::string& text, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += text;
    return s;
}

// No two neighbours alike, so that a lost or doubled byte shows in what is kept.
const std::string hundred_byte_name = repeated("abcdefghij", 10);

INSTANTIATE_TEST_SUITE_P(
    Terminal, AtTheTerminal,
    testing::Values(
        Row{"one_answer_per_prompt", {"7\r", "Ann\r"}, "7", "Ann"},
        Row{"only_the_first_word_of_the_name", {"-5\r", "Ann Lee\r"}, "-5", "Ann"},
        // The name is already there, so the name prompt is shown but not waited at.
        Row{"both_answers_on_one_line", {"7 Ann\r"}, "7", "Ann"},
        Row{"letters_at_the_number_prompt", {"abc\r"}, "0", "abc"},
        Row{"a_long_name_keeps_its_first_bytes", {"7\r", hundred_byte_name + "\r"}, "7",
            hundred_byte_name.substr(0, datacard_test::name_kept)},
        // End of input (Ctrl-D on an empty line) ends both reads.
        Row{"end_of_input_at_the_number_prompt", {"\x04"}, "0", "", no_end_of_input_at_a_console},
        Row{"end_of_input_at_the_name_prompt", {"7\r", "\x04"}, "7", "",
            no_end_of_input_at_a_console},
        // Ctrl-D after a word hands it over without a line end; a second one
        // is end of input, which ends the name line as well.
        Row{"end_of_input_inside_the_name_line", {"7\r", "Ann\x04\x04"}, "7", "Ann",
            no_end_of_input_at_a_console}),
    datacard_test::ByBehaviour());

// A shell command that starts the program with `start`, which names it as
// "$@", and then, in the mode a shell reads a command line in, shows the
// program's exit status as " rc=N" on the card's last line and, as the next
// reader of the terminal, reads a line and shows it in brackets.
std::string then_next_reader(const std::string& start)
{
    return start + R"sh(; rc=$?; stty sane; echo " rc=$rc"; IFS= read -r next; printf '[%s]' "$next")sh";
}

// What the next reader showed, in its brackets; empty if it showed nothing.
std::string next_reader_got(const std::string& screen)
{
    const auto at = screen.rfind('[');
    return at == std::string::npos ? "" : screen.substr(at);
}

// Whatever of an answer line the program leaves in the terminal is read by
// whoever reads the terminal next, at a shell prompt as a command. Here the
// next reader shows the line it gets in brackets. Out of canonical mode the
// terminal hands over whatever has arrived, so only a program that reads no
// more than it needs leaves the next line alone; raw mode ends lines with CR.
struct NextReaderRow {
    const char* behaviour;
    std::string mode;        // the terminal's mode while the program runs, as stty sets it
    std::string name_line;   // typed at the name prompt
    std::string after_card;  // typed once the card is on screen
    std::string next_line;   // what the next reader must get
    // The next line was typed ahead, which a Windows program's console keeps.
    bool typed_ahead = false;
    // Why the row's mode cannot be set at a Windows program's console, if it cannot.
    const char* not_on_windows = nullptr;
    std::string number_line = "7\r";  // typed at the number prompt
    std::string number = "7";          // as the card shows it
};

// Wine's console sets the terminal's mode itself (CONTRIBUTING.md).
const char* const console_sets_the_mode =
    "a Windows console sets the terminal's mode itself, so stty's settings never reach it";

// Wine's console at a Unix terminal takes the keys typed into an input buffer
// of its own, which ends with the program (CONTRIBUTING.md): a line typed
// ahead is lost, as it was after a probe program that read one line, and the
// next reader gets the line typed after the card.
const std::string typed_after_the_card = "after";

class NextReader : public testing::TestWithParam<NextReaderRow> {};

TEST_P(NextReader, GetsOnlyWhatFollowsTheAnswerLine)
{
    const NextReaderRow& row = GetParam();
    if (const char* why = datacard_test::skipped_on_windows(row.not_on_windows))
        GTEST_SKIP() << why;
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    if (const auto missing = datacard_test::missing_tool("stty"))
        GTEST_SKIP() << *missing;
    const bool lost = row.typed_ahead && windows_program();
    const std::string after_card = lost ? typed_after_the_card + "\n" : row.after_card;
    const std::string next_line = lost ? typed_after_the_card : row.next_line;
    const std::string card_end = "-------------------- rc=0\r\n";
    Terminal t(then_next_reader("stty " + row.mode + R"sh(; "$@")sh"));
    ASSERT_TRUE(t.shows_at_end(number_prompt)) << t.screen();
    ASSERT_TRUE(t.waits_for_input()) << t.screen();
    t.type(row.number_line);
    ASSERT_TRUE(t.shows_at_end(name_prompt)) << t.screen();
    ASSERT_TRUE(t.waits_for_input()) << t.screen();
    t.type(row.name_line);
    if (!after_card.empty()) {
        ASSERT_TRUE(t.shows_at_end(card_end)) << t.screen();
        ASSERT_TRUE(t.started_process_waits_for_input())
            << "the next reader did not wait:\n" << t.screen();
        t.type(after_card);
    }
    const int status = t.finish();
    const std::string screen = t.screen();
    ASSERT_NE(screen.find(card_end), std::string::npos) << screen;
    // Raw mode writes a line feed as it is, without a CR before it.
    for (const std::string& line : {"Your No. " + row.number, std::string("Your Name : Ann")})
        EXPECT_TRUE(screen.find(line + "\r") != std::string::npos ||
                    screen.find(line + "\n") != std::string::npos)
            << line << " not on\n" << screen;
    EXPECT_EQ(next_reader_got(screen), "[" + next_line + "]") << screen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Longer than the C library reads from a terminal at a time by default, and,
// out of canonical mode, than the terminal's own line limit.
const std::string pasted_name_line = "Ann " + std::string(3000, 'x') + " leak";
const std::string long_pasted_name_line = "Ann " + std::string(6000, 'x') + " leak";

INSTANTIATE_TEST_SUITE_P(
    Terminal, NextReader,
    testing::Values(
        NextReaderRow{"the_rest_of_a_long_answer_line_goes_with_the_program", "sane",
                      pasted_name_line + "\r", "after\n", "after"},
        NextReaderRow{"the_rest_of_a_short_answer_line_goes_with_the_program", "sane",
                      "Ann leak\r", "after\n", "after"},
        // Typed ahead before the program read its answer, a line is the shell's.
        NextReaderRow{"a_line_typed_ahead_reaches_the_next_reader", "sane", "Ann leak\rahead\r",
                      "", "ahead", true},
        NextReaderRow{"non_canonical_the_rest_of_a_pasted_answer_line_goes_with_the_program",
                      "-icanon", long_pasted_name_line + "\r", "after\n", "after"},
        NextReaderRow{"non_canonical_a_line_typed_ahead_reaches_the_next_reader", "-icanon",
                      "Ann leak\rahead\r", "", "ahead", true},
        NextReaderRow{"raw_the_rest_of_a_pasted_answer_line_goes_with_the_program", "raw",
                      long_pasted_name_line + "\r", "after\n", "after"},
        // The line typed ahead ends in CR, as raw mode takes Enter; the next
        // reader gets it as it was typed, then the Enter it waits for.
        NextReaderRow{"raw_a_line_typed_ahead_reaches_the_next_reader", "raw",
                      "Ann leak\rahead\r", "\n", "ahead\r", true},
        // A pasted CR LF: the CR ends the answer line, and the LF is the next
        // reader's, since no byte can be looked at without taking it.
        NextReaderRow{"raw_the_lf_of_a_pasted_cr_lf_reaches_the_next_reader", "raw",
                      "Ann leak\r\n", "", "", true},
        // Without icrnl a canonical line ends at Ctrl-J alone, and Enter's CR
        // is a byte of it like any other: the whole line is the answer.
        NextReaderRow{"canonical_a_cr_inside_the_answer_line_goes_with_the_program", "-icrnl",
                      "Ann\rleak\n", "after\n", "after", false, console_sets_the_mode, "7\n"},
        NextReaderRow{"canonical_a_line_typed_ahead_after_a_cr_inside_the_answer_line_reaches_"
                      "the_next_reader",
                      "-icrnl", "Ann\rleak\nahead\n", "", "ahead", true, console_sets_the_mode,
                      "7\n"},
        // Out of canonical mode a CR ends the line, icrnl or not.
        NextReaderRow{"non_canonical_without_icrnl_a_line_typed_ahead_reaches_the_next_reader",
                      "-icanon -icrnl", "Ann leak\rahead\r", "\n", "ahead\r", true},
        // A canonical line ends at the terminal's eol and eol2 characters too,
        // here Enter's CR, which then stays at the end of a line typed ahead.
        NextReaderRow{"canonical_eol_ends_the_answer_line", "-icrnl eol ^M", "Ann leak\r",
                      "after\n", "after", false, console_sets_the_mode},
        NextReaderRow{"canonical_eol_a_line_typed_ahead_reaches_the_next_reader", "-icrnl eol ^M",
                      "Ann leak\rahead\r", "\n", "ahead\r", true, console_sets_the_mode},
        NextReaderRow{"canonical_eol2_ends_the_answer_line", "-icrnl eol2 ^M", "Ann leak\r",
                      "after\n", "after", false, console_sets_the_mode},
        NextReaderRow{"canonical_eol2_a_line_typed_ahead_reaches_the_next_reader",
                      "-icrnl eol2 ^M", "Ann leak\rahead\r", "\n", "ahead\r", true,
                      console_sets_the_mode},
        // With both set, Enter's LF still ends a line, and the next one is the shell's.
        NextReaderRow{"canonical_eol_and_eol2_enter_still_ends_the_answer_line",
                      "eol @ eol2 '#'", "Ann\rrest\r", "", "rest", true, console_sets_the_mode},
        // Without iexten the terminal takes eol2 for no line end, nor may the program.
        NextReaderRow{"canonical_eol2_without_iexten_is_inside_the_answer_line",
                      "-icrnl -iexten eol2 ^M", "Ann\rleak\n", "after\n", "after", false,
                      console_sets_the_mode, "7\n"},
        // An eol that is no white space ends both answers, and is neither.
        NextReaderRow{"canonical_an_eol_that_is_no_white_space_ends_each_answer", "eol ';'",
                      "Ann leak;ahead\r", "", "ahead", true, console_sets_the_mode, "7;"},
        // A line end is never part of the number, even where it is a digit or a sign.
        NextReaderRow{"canonical_an_eol_that_is_a_digit_ends_the_number", "eol 0", "Ann leak\r",
                      "after\n", "after", false, console_sets_the_mode, "10", "1"},
        NextReaderRow{"canonical_an_eol_that_is_a_sign_is_white_space_before_the_number",
                      "eol -", "Ann leak\r", "after\n", "after", false, console_sets_the_mode,
                      "-7\r", "7"},
        // Under extproc another process edits the lines, and Enter comes as a
        // bare CR, which ends the answer line as out of canonical mode.
        NextReaderRow{"extproc_enter_ends_the_answer_line", "extproc", "Ann leak\r", "after\n",
                      "after", false, console_sets_the_mode},
        NextReaderRow{"extproc_a_line_typed_ahead_reaches_the_next_reader", "extproc",
                      "Ann leak\rahead\r", "\n", "ahead\r", true, console_sets_the_mode}),
    datacard_test::ByBehaviour());

// Out of canonical mode with a read timeout (stty min 0 time N), a read that
// finds nothing within the timeout is end of input, as the manual page says:
// what had arrived is the answer, and what is typed later is the next
// reader's. Each row types its keys once the prompt shows, then waits for the
// card, a pause longer than the timeout, before it types the rest.
struct TimeoutRow {
    const char* behaviour;
    std::string mode;     // as stty sets it
    std::string keys;     // typed at the number prompt
    std::string number;   // as the card shows it
    std::string name;
    std::string later;    // typed once the card is on screen
};

class ReadTimeout : public testing::TestWithParam<TimeoutRow> {};

TEST_P(ReadTimeout, EndsTheInputAndLeavesTheRestForTheNextReader)
{
    const TimeoutRow& row = GetParam();
    if (const char* why = datacard_test::skipped_on_windows(
            "a Windows console sets the terminal's mode itself and knows no read timeout of the "
            "terminal's"))
        GTEST_SKIP() << why;
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    if (const auto missing = datacard_test::missing_tool("stty"))
        GTEST_SKIP() << *missing;
    Terminal t(then_next_reader("stty " + row.mode + R"sh(; "$@")sh"));
    // With nothing to type, the program is not to wait at the prompt at all.
    if (!row.keys.empty()) {
        ASSERT_TRUE(t.shows_at_end(number_prompt)) << t.screen();
        t.type(row.keys);
    }
    ASSERT_TRUE(t.shows_at_end("-------------------- rc=0\r\n")) << t.screen();
    t.type(row.later + "\r");
    const int status = t.finish();
    const std::string screen = t.screen();
    EXPECT_NE(screen.find("Your No. " + row.number + "\r\nYour Name : " + row.name + "\r\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(next_reader_got(screen), "[" + row.later + "]") << screen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ReadTimeout,
    testing::Values(
        // A timeout of nothing: the first read finds nothing typed yet.
        TimeoutRow{"no_time_at_all_is_end_of_input_at_once", "-icanon min 0 time 0", "", "0", "",
                   "7 Ann"},
        // Two seconds, so that the keys typed at the prompt are surely read
        // before it runs out, even on a slow machine or under an emulator.
        TimeoutRow{"a_pause_inside_the_name_line_ends_the_name", "-icanon min 0 time 20", "7\rAn",
                   "7", "An", "n leak"}),
    datacard_test::ByBehaviour());

// The names in `folder`, a line each.
std::string names_in(const std::string& folder)
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names += entry.path().filename().string() + "\n";
    return names;
}

// An interactive shell's line editor holds the terminal out of canonical mode
// while keys arrive, so a burst typed or pasted at its prompt is pending, all
// of it, when the program starts: the command after the answers is the
// shell's, and must run.
TEST(Terminal, ACommandTypedAheadAfterTheAnswersRunsInAnInteractiveShell)
{
    if (access("/bin/bash", X_OK) != 0)
        GTEST_SKIP() << "/bin/bash is not installed";
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    // Its positional parameters are the words that start the program. It
    // keeps no history, reads no key bindings but its own, and its home is a
    // folder of its own, where a history file, or anything else it or the
    // program wrote there, would show.
    const datacard_test::Temporary home_folder("home", datacard_test::Temporary::Folder);
    const std::string& home = home_folder.path();
    Terminal t("HOME=" + datacard_test::shell_word(home) +
               R"sh( HISTFILE= INPUTRC=/dev/null PS1='ready> ' )sh"
               R"sh(exec /bin/bash --norc --noprofile -i -s "$@")sh");
    ASSERT_TRUE(t.shows_at_end("ready> ")) << t.screen();
    // The line editor passes on the keys as they were typed, and a Windows
    // console takes only CR for Enter.
    const std::string enter = windows_program() ? "\r" : "\n";
    // The last command prints what its own echo does not show.
    t.type(R"sh("$@"; echo " rc=$?")sh" + enter + "7" + enter + "Ann" + enter +
           "echo typed$((6 * 7))ahead; exit" + enter);
    std::string ran = "typed42ahead";
    if (windows_program()) {
        // Under Wine the command typed ahead is lost with the program's
        // console, as above; the shell waits for the next one.
        ASSERT_TRUE(t.shows_at_end("-------------------- rc=0\r\nready> ")) << t.screen();
        ASSERT_TRUE(t.started_process_waits_for_input()) << t.screen();
        t.type("echo typed$((6 * 7))after; exit\r");
        ran = "typed42after";
    }
    const int status = t.finish();
    const std::string screen = t.screen();
    const std::string lines = "Your No. 7\nYour Name : Ann\n";
    EXPECT_NE(screen.find(datacard_test::crlf(datacard_test::with_line_ends(lines))),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("-------------------- rc=0\r\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(ran + "\r\n"), std::string::npos) << screen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
    EXPECT_EQ(names_in(home), "") << "written in the shell's home";
}

// A terminal that hangs up sends SIGHUP, which ends the program as it ends
// most. Where SIGHUP is ignored the hang-up is a read error, not a card of
// empty answers: while the program waits, and while it is stopped at a
// prompt (Ctrl-Z, then the line drops) and then goes on. The program writes
// to files here, as the terminal is gone.
struct HangUpRow {
    const char* behaviour;
    std::string keys;    // typed at the number prompt, before the hang-up
    std::string prompt;  // the prompt it waits at
    std::string number;  // as the card shows it
    bool stopped;        // whether it is stopped when the line drops
};

class HangUp : public testing::TestWithParam<HangUpRow> {};

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the file at `path` ends with `text` within ten seconds.
bool file_ends_with(const std::string& path, const std::string& text)
{
    for (int tries = 0; tries < 1000; ++tries) {
        const std::string held = file_text(path);
        if (held.size() >= text.size() &&
            held.compare(held.size() - text.size(), text.size(), text) == 0)
            return true;
        usleep(10000);
    }
    return false;
}

TEST_P(HangUp, WithSighupIgnoredIsAReadError)
{
    const HangUpRow& row = GetParam();
    if (const char* why = datacard_test::skipped_on_windows(
            "a Windows console is closed, not hung up, and that ends its programs"))
        GTEST_SKIP() << why;
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    const datacard_test::Temporary out_file("card", datacard_test::Temporary::File);
    const datacard_test::Temporary err_file("errors", datacard_test::Temporary::File);
    const std::string& out = out_file.path();
    const std::string& err = err_file.path();
    Terminal t("trap '' HUP; exec \"$@\" >" + datacard_test::shell_word(out) + " 2>" +
               datacard_test::shell_word(err));
    if (!row.keys.empty()) {
        ASSERT_TRUE(file_ends_with(out, number_prompt)) << file_text(out);
        t.type(row.keys);
        ASSERT_TRUE(t.shows_at_end(datacard_test::crlf(datacard_test::echo_of(row.keys))));
    }
    ASSERT_TRUE(file_ends_with(out, row.prompt)) << file_text(out);
    ASSERT_TRUE(t.waits_for_input());
    if (row.stopped)
        t.hang_up_while_stopped();
    else
        t.hang_up();
    const int status = t.finish();
    EXPECT_EQ(file_text(out), datacard_test::piped_card(row.number, ""));
    EXPECT_TRUE(datacard_test::reports_errors(file_text(err), {{"read", EIO}}));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, HangUp,
    testing::Values(HangUpRow{"while_waiting_at_the_number_prompt", "", number_prompt, "0", false},
                    HangUpRow{"while_waiting_at_the_name_prompt", "7\r", name_prompt, "7", false},
                    HangUpRow{"while_stopped_at_the_number_prompt", "", number_prompt, "0", true},
                    HangUpRow{"while_stopped_at_the_name_prompt", "7\r", name_prompt, "7", true}),
    datacard_test::ByBehaviour());

// Started directly, the program leads the terminal's session, so the hang-up
// itself sends it SIGHUP, before its read can see the hang-up; started by a
// shell, it is a race between the shell's SIGHUP and the read error.
TEST(Terminal, AHangUpWhileWaitingEndsTheProgramBySighup)
{
    if (const char* why = datacard_test::skipped_on_windows(
            "a Windows console is closed, not hung up, and that ends its programs"))
        GTEST_SKIP() << why;
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    Terminal t;
    ASSERT_TRUE(t.shows_at_end(number_prompt)) << t.screen();
    ASSERT_TRUE(t.waits_for_input()) << t.screen();
    t.hang_up();
    const int status = t.finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
}

// The program takes the terminal's line ends as they are when it starts: a
// mode set while it waits changes what the terminal hands over, not where
// the program ends the name's line. Here Enter's CR, no longer a line end to
// the terminal, ends the name but not its line, which a Ctrl-J ends.
TEST(Terminal, KeepsTheLineEndsOfTheModeItStartedIn)
{
    if (const char* why = datacard_test::skipped_on_windows(console_sets_the_mode))
        GTEST_SKIP() << why;
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    if (const auto missing = datacard_test::missing_tool("stty"))
        GTEST_SKIP() << *missing;
    Terminal t(then_next_reader(R"sh("$@")sh"));
    ASSERT_TRUE(t.shows_at_end(number_prompt)) << t.screen();
    ASSERT_TRUE(t.waits_for_input()) << t.screen();
    t.type("7\r");
    ASSERT_TRUE(t.shows_at_end(name_prompt)) << t.screen();
    ASSERT_TRUE(t.waits_for_input()) << t.screen();
    ASSERT_TRUE(t.set_mode("-icanon -icrnl"));
    t.type("Ann\r");
    // Out of canonical mode the terminal echoes a CR as ^M.
    ASSERT_TRUE(t.shows_at_end("Ann^M")) << t.screen();
    EXPECT_TRUE(t.waits_for_input()) << "the name's line ended at the CR:\n" << t.screen();
    t.type("leak\n");
    ASSERT_TRUE(t.shows_at_end("-------------------- rc=0\r\n")) << t.screen();
    ASSERT_TRUE(t.started_process_waits_for_input()) << t.screen();
    t.type("after\n");
    const int status = t.finish();
    const std::string screen = t.screen();
    EXPECT_NE(screen.find("Your Name : Ann\r\n"), std::string::npos) << screen;
    EXPECT_EQ(next_reader_got(screen), "[after]") << screen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// At a terminal the program reads a byte at a time, so a failure can be put
// on any one read of the line "7", Enter, "Ann x", Enter: the digit, the line
// end after it, the name, the blank after it, the rest of the line. A failed
// read takes nothing, and no read of the terminal may follow it, which would
// take what is the next reader's: the rest of the line the failure cut.
struct FailedReadRow {
    const char* behaviour;
    int failing_read;       // counted from 1, the terminal's reads only
    std::string number;     // as the card shows it
    std::string name;
    std::string next_line;  // what the next reader must get
};

class FailedRead : public testing::TestWithParam<FailedReadRow> {};

TEST_P(FailedRead, IsReportedAndNoReadFollowsIt)
{
    const FailedReadRow& row = GetParam();
    if (const char* why = datacard_test::skipped_on_windows(
            "a Windows program reads the terminal through Wine's console, where a read that strace "
            "fails is not the program's own (seen: the program waited, with no card)"))
        GTEST_SKIP() << why;
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    if (const auto missing = datacard_test::missing_tool("strace"))
        GTEST_SKIP() << *missing;
    datacard_test::FailedReadTrace trace(row.failing_read);
    Terminal t(then_next_reader(trace.command(R"sh("$(tty)")sh")));
    // Typed at once: the program reads the keys a byte at a time whenever
    // they came, and a failed first read does not wait for them.
    t.type("7\rAnn x\rafter\r");
    t.finish();
    const std::string screen = t.screen();
    EXPECT_NE(screen.find(" rc=1\r\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Your No. " + row.number + "\r\nYour Name : " + row.name + "\r\n"),
              std::string::npos)
        << screen;
    // The terminal ends the line written with CR LF.
    const std::size_t report = screen.find(datacard_test::error_words("read"));
    ASSERT_NE(report, std::string::npos) << screen;
    const std::size_t report_end = screen.find("\r\n", report);
    ASSERT_NE(report_end, std::string::npos) << screen;
    EXPECT_TRUE(datacard_test::reports_errors(screen.substr(report, report_end - report) + "\n",
                                              {{"read", EIO}}));
    EXPECT_EQ(next_reader_got(screen), "[" + row.next_line + "]") << screen;
    EXPECT_TRUE(trace.failed_the_read_and_no_read_followed());
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, FailedRead,
    testing::Values(
        FailedReadRow{"at_the_first_digit", 1, "0", "", "7"},
        FailedReadRow{"at_the_line_end_after_the_number", 2, "7", "", ""},
        FailedReadRow{"at_the_first_byte_of_the_name", 3, "7", "", "Ann x"},
        // The read that would end the word fails: the word is kept, and the
        // blank after it is the next reader's.
        FailedReadRow{"at_the_end_of_the_name", 6, "7", "Ann", " x"},
        // The word is whole, and the rest of its line is being taken.
        FailedReadRow{"in_the_rest_of_the_name_line", 7, "7", "Ann", "x"}),
    datacard_test::ByBehaviour());

}  // namespace
