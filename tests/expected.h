// SPDX-License-Identifier: MIT
// The whole output of a run whose standard output is not a terminal.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace datacard_test {

// A Windows program writes its lines through the C runtime's text mode, which
// ends each in CR LF; DATACARD_TEST_LINE_END=CRLF says that the program under
// test is one.
inline std::string with_line_ends(const std::string& text)
{
    const char* line_end = std::getenv("DATACARD_TEST_LINE_END");
    if (line_end == nullptr || std::strcmp(line_end, "CRLF") != 0)
        return text;
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// With no echo from a terminal, both prompts and the second banner share a line.
inline std::string piped_card(const std::string& number, const std::string& name)
{
    return with_line_ends("---------Program By---------\n"
                          "---------Welcome eveone.--------\n"
                          "Input No. : Input Your Name : "
                          "---------Program By---------\n"
                          "Your No. " + number + "\n"
                          "Your Name : " + name + "\n"
                          " GoodYour Age : 0\n"
                          "Your High : 0.000000\n"
                          "Your Weight : 0.000000\n"
                          "--------------------");
}

// The one line the program writes on standard error for a failure, where
// `what` is "read" or "write".
inline std::string error_line(const std::string& what, int reason)
{
    return "datacard: " + what + " error: " + std::strerror(reason) + "\n";
}

}  // namespace datacard_test
