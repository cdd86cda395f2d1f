// The whole output of a run whose standard output is not a terminal.
#pragma once

#include <string>

namespace datacard_test {

// With no echo from a terminal, both prompts and the second banner share a line.
inline std::string piped_card(const std::string& number, const std::string& name)
{
    return "---------Program By---------\n"
           "---------Welcome eveone.--------\n"
           "Input No. : Input Your Name : "
           "---------Program By---------\n"
           "Your No. " + number + "\n"
           "Your Name : " + name + "\n"
           " GoodYour Age : 0\n"
           "Your High : 0.000000\n"
           "Your Weight : 0.000000\n"
           "--------------------";
}

}  // namespace datacard_test
