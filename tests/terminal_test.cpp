// SPDX-License-Identifier: MIT
// What a person at a terminal sees: each prompt stands on screen while the
// program waits, the terminal echoes the answers, and the card follows.

#include "table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The program on the far side of a pseudo-terminal.
class Terminal {
public:
    // With a shell command, the program is started by it as "$0".
    explicit Terminal(const char* shell_command = nullptr)
    {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            signal(SIGPIPE, SIG_DFL);
            if (shell_command != nullptr)
                execl("/bin/sh", "sh", "-c", shell_command, DATACARD_BIN,
                      static_cast<char*>(nullptr));
            else
                execl(DATACARD_BIN, "datacard", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminal()
    {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& screen() const { return screen_; }

    // Reads until the screen ends with `text`; false if it does not within the
    // guard interval, which is what a prompt left in a buffer looks like.
    bool shows_at_end(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!ends_with(text)) {
            if (eof_ || std::chrono::steady_clock::now() > deadline)
                return false;
            read_some(100ms);
        }
        return true;
    }

    // The program is still running, blocked, and prints nothing more.
    bool waits_for_input()
    {
        if (read_some(300ms))
            return false;
        if (waitpid(pid_, nullptr, WNOHANG) != 0)
            return false;
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string pid, comm, state;
        stat >> pid >> comm >> state;
        return state == "S";
    }

    void type(const std::string& keys)
    {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads everything up to the program's exit and returns its wait status.
    int finish()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!eof_ && std::chrono::steady_clock::now() < deadline)
            read_some(100ms);
        int status = -1;
        if (!eof_)
            kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }

private:
    bool ends_with(const std::string& text) const
    {
        return screen_.size() >= text.size() &&
               screen_.compare(screen_.size() - text.size(), text.size(), text) == 0;
    }

    // True if anything arrived within `wait`.
    bool read_some(std::chrono::milliseconds wait)
    {
        if (eof_)
            return false;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
            return false;
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            screen_.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        // Linux reports the slave side's last close as EIO.
        if (n == 0 || errno == EIO)
            eof_ = true;
        return false;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    bool eof_ = false;
    std::string screen_;
};

struct Row {
    const char* behaviour;
    // What is typed at each prompt the program stops at, in order.
    std::vector<std::string> keys;
    std::string screen;  // everything on screen at the end
};

std::ostream& operator<<(std::ostream& os, const Row& row) { return os << row.behaviour; }

class AtTheTerminal : public testing::TestWithParam<Row> {};

TEST_P(AtTheTerminal, PromptsWaitAndTheCardFollows)
{
    const Row& row = GetParam();
    const std::vector<std::string> prompts{"Input No. : ", "Input Your Name : "};
    Terminal t;
    ASSERT_TRUE(t.started());
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
        ASSERT_TRUE(t.shows_at_end(prompts.at(i))) << "screen so far:\n" << t.screen();
        ASSERT_TRUE(t.waits_for_input()) << "screen so far:\n" << t.screen();
        t.type(row.keys[i]);
    }
    const int status = t.finish();
    EXPECT_EQ(t.screen(), row.screen);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

const std::string banners =
    "---------Program By---------\r\n"
    "---------Welcome eveone.--------\r\n";

std::string card(const std::string& number, const std::string& name)
{
    return "---------Program By---------\r\n"
           "Your No. " + number + "\r\n"
           "Your Name : " + name + "\r\n"
           " GoodYour Age : 0\r\n"
           "Your High : 0.000000\r\n"
           "Your Weight : 0.000000\r\n"
           "--------------------";
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, AtTheTerminal,
    testing::Values(
        Row{"one_answer_per_prompt", {"7\n", "Ann\n"},
            banners + "Input No. : 7\r\nInput Your Name : Ann\r\n" + card("7", "Ann")},
        Row{"only_the_first_word_of_the_name", {"-5\n", "Ann Lee\n"},
            banners + "Input No. : -5\r\nInput Your Name : Ann Lee\r\n" + card("-5", "Ann")},
        // The name is already there, so the name prompt is shown but not waited at.
        Row{"both_answers_on_one_line", {"7 Ann\n"},
            banners + "Input No. : 7 Ann\r\nInput Your Name : " + card("7", "Ann")},
        Row{"letters_at_the_number_prompt", {"abc\n"},
            banners + "Input No. : abc\r\nInput Your Name : " + card("0", "abc")},
        // End of input (Ctrl-D on an empty line) ends both reads.
        Row{"end_of_input_at_the_number_prompt", {"\x04"},
            banners + "Input No. : Input Your Name : " + card("0", "")},
        Row{"end_of_input_at_the_name_prompt", {"7\n", "\x04"},
            banners + "Input No. : 7\r\nInput Your Name : " + card("7", "")},
        // Ctrl-D after a word hands it over without a line end; a second one
        // is end of input, which ends the name line as well.
        Row{"end_of_input_inside_the_name_line", {"7\n", "Ann\x04\x04"},
            banners + "Input No. : 7\r\nInput Your Name : Ann" + card("7", "Ann")}),
    datacard_test::ByBehaviour());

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
};

std::ostream& operator<<(std::ostream& os, const NextReaderRow& row) { return os << row.behaviour; }

class NextReader : public testing::TestWithParam<NextReaderRow> {};

TEST_P(NextReader, GetsOnlyWhatFollowsTheAnswerLine)
{
    const NextReaderRow& row = GetParam();
    const std::string card_end = "--------------------";
    // The next reader reads in the mode a shell reads a command line in.
    const std::string command = "stty " + row.mode +
                                "; \"$0\"; stty sane; IFS= read -r next; printf '[%s]' \"$next\"";
    Terminal t(command.c_str());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.shows_at_end("Input No. : ")) << t.screen();
    t.type(row.mode == "raw" ? "7\r" : "7\n");
    ASSERT_TRUE(t.shows_at_end("Input Your Name : ")) << t.screen();
    t.type(row.name_line);
    if (!row.after_card.empty()) {
        ASSERT_TRUE(t.shows_at_end(card_end)) << t.screen();
        ASSERT_TRUE(t.waits_for_input()) << "the next reader did not wait:\n" << t.screen();
        t.type(row.after_card);
    }
    const int status = t.finish();
    const std::string& screen = t.screen();
    const auto card = screen.find(card_end);
    ASSERT_NE(card, std::string::npos) << screen;
    const std::string next = screen.substr(card + card_end.size());
    ASSERT_NE(next.find('['), std::string::npos) << screen;
    EXPECT_EQ(next.substr(next.find('[')), "[" + row.next_line + "]");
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
                      pasted_name_line + "\n", "after\n", "after"},
        NextReaderRow{"the_rest_of_a_short_answer_line_goes_with_the_program", "sane",
                      "Ann leak\n", "after\n", "after"},
        // Typed ahead before the program read its answer, a line is the shell's.
        NextReaderRow{"a_line_typed_ahead_reaches_the_next_reader", "sane", "Ann leak\nahead\n",
                      "", "ahead"},
        NextReaderRow{"non_canonical_the_rest_of_a_pasted_answer_line_goes_with_the_program",
                      "-icanon", long_pasted_name_line + "\n", "after\n", "after"},
        NextReaderRow{"non_canonical_a_line_typed_ahead_reaches_the_next_reader", "-icanon",
                      "Ann leak\nahead\n", "", "ahead"},
        NextReaderRow{"raw_the_rest_of_a_pasted_answer_line_goes_with_the_program", "raw",
                      long_pasted_name_line + "\r", "after\n", "after"},
        // The line typed ahead ends in CR, as raw mode takes Enter; the next
        // reader gets it as it was typed, then the Enter it waits for.
        NextReaderRow{"raw_a_line_typed_ahead_reaches_the_next_reader", "raw",
                      "Ann leak\rahead\r", "\n", "ahead\r"}),
    datacard_test::ByBehaviour());

// An interactive shell's line editor holds the terminal out of canonical mode
// while keys arrive, so a burst typed or pasted at its prompt is pending, all
// of it, when the program starts: the command after the answers is the
// shell's, and must run.
TEST(Terminal, ACommandTypedAheadAfterTheAnswersRunsInAnInteractiveShell)
{
    if (access("/bin/bash", X_OK) != 0)
        GTEST_SKIP() << "/bin/bash is not installed";
    Terminal t("PS1='ready> ' DATACARD=\"$0\" exec /bin/bash --norc --noprofile -i");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.shows_at_end("ready> ")) << t.screen();
    // The last command prints what its own echo does not show.
    t.type("\"$DATACARD\"; echo \" rc=$?\"\n7\nAnn\necho typed$((6 * 7))ahead; exit\n");
    const int status = t.finish();
    const std::string& screen = t.screen();
    EXPECT_NE(screen.find("Your No. 7\r\nYour Name : Ann\r\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("-------------------- rc=0\r\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("typed42ahead\r\n"), std::string::npos) << screen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
}

}  // namespace
