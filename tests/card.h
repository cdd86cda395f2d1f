// SPDX-License-Identifier: MIT
// What the program prints and how much of a name it keeps, written once for
// every test: through a pipe, at a terminal, and in error reports.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace datacard_test {

// Inline variables: one object each, shared by every test file. A plain
// const would give each file its own copy, and the one copy the linker keeps
// of each inline function below could, with link-time optimisation, read
// another file's copy before that file has constructed it. Each file has them
// constructed before anything it defines after including this header.
// The card's words and spelling ("eveone", "High", the "Program By" banner
// with no name) stand as written, on purpose: they are the program's output,
// not typos to correct. The first banner opens the card too.
inline const std::string first_banner = "---------Program By---------\n";
inline const std::string banners = first_banner + "---------Welcome eveone.--------\n";
inline const std::string number_prompt = "Input No. : ";
inline const std::string name_prompt = "Input Your Name : ";

// Bytes of the name buffer, the terminating NUL included: a longer word is
// cut to one less.
constexpr std::size_t name_capacity = 31;
constexpr std::size_t name_kept = name_capacity - 1;

// What follows the prompts, with the number and the name as the card shows them.
inline std::string card_lines(const std::string& number, const std::string& name)
{
    return first_banner +
           "Your No. " + number + "\n"
           "Your Name : " + name + "\n"
           " GoodYour Age : 0\n"
           "Your High : 0.000000\n"
           "Your Weight : 0.000000\n"
           "--------------------";
}

// DATACARD_TEST_LINE_END=CRLF says that the program under test is a Windows
// one, which writes its lines through the C runtime's text mode and so ends
// each in CR LF.
inline bool windows_program()
{
    const char* line_end = std::getenv("DATACARD_TEST_LINE_END");
    return line_end != nullptr && std::strcmp(line_end, "CRLF") == 0;
}

inline std::string crlf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

inline std::string with_line_ends(const std::string& text)
{
    return windows_program() ? crlf(text) : text;
}

// With no echo from a terminal, both prompts and the first banner, printed
// again, share a line.
inline std::string piped_card(const std::string& number, const std::string& name)
{
    return with_line_ends(banners + number_prompt + name_prompt + card_lines(number, name));
}

// What a terminal shows of the keys typed: Enter (CR) as a line end, and
// nothing for end of input (Ctrl-D).
inline std::string echo_of(const std::string& keys)
{
    std::string echo;
    for (const char c : keys) {
        if (c == '\r')
            echo += '\n';
        else if (c != '\x04')
            echo += c;
    }
    return echo;
}

// The whole screen of a run at a terminal, where `keys` holds what was typed
// at each prompt the program waited at: a prompt not waited at (the name was
// typed on the number's line) is followed at once by the card. The terminal
// turns each line feed written into CR LF, so a Windows program's CR LF shows
// as CR CR LF; its console echoes Enter the same way.
inline std::string terminal_screen(const std::vector<std::string>& keys,
                                   const std::string& number, const std::string& name)
{
    std::string screen = banners + number_prompt;
    if (!keys.empty())
        screen += echo_of(keys[0]);
    screen += name_prompt;
    if (keys.size() > 1)
        screen += echo_of(keys[1]);
    return crlf(with_line_ends(screen + card_lines(number, name)));
}

// How the program's one line on standard error for a failure starts, where
// `what` is "read" or "write"; its C library's reason and a line end follow.
inline std::string error_words(const std::string& what)
{
    return "datacard: " + what + " error: ";
}

// Why a row's situation cannot be made for a Windows program, if the row says
// it cannot and the program under test is one; nothing otherwise. A test
// skips with the reason it is given.
inline const char* skipped_on_windows(const char* why_not)
{
    return windows_program() ? why_not : nullptr;
}

}  // namespace datacard_test
