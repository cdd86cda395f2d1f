// SPDX-License-Identifier: MIT
#include "failed_read.h"

#include <fstream>

namespace datacard_test {

FailedReadTrace::FailedReadTrace(int failing_read)
    : failing_read_(failing_read), log_("reads", Temporary::File)
{
}

std::string FailedReadTrace::command(const std::string& input) const
{
    // The leak checker cannot run in a traced process. C libraries read with
    // either call (glibc with read, musl with readv), and strace counts each
    // call apart; the log tells which of them was failed.
    return "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 strace -f -o " + shell_word(log_.path()) +
           " -P " + input + " -e trace=read,readv -e inject=read,readv:error=EIO:when=" +
           std::to_string(failing_read_) + R"sh( -- "$@")sh";
}

testing::AssertionResult FailedReadTrace::failed_the_read_and_no_read_followed() const
{
    int before = 0;
    bool failed = false;
    std::string after;
    std::ifstream log(log_.path());
    for (std::string line; std::getline(log, line);) {
        // With -f each line starts with the process or thread that made the call.
        const std::size_t call = line.find_first_not_of("0123456789 ");
        if (call == std::string::npos ||
            (line.compare(call, 5, "read(") != 0 && line.compare(call, 6, "readv(") != 0))
            continue;
        if (failed)
            after += line + "\n";
        else if (line.find("(INJECTED)") != std::string::npos)
            failed = true;
        else
            ++before;
    }
    if (!failed)
        return testing::AssertionFailure() << "no read of the input was failed";
    if (before != failing_read_ - 1)
        return testing::AssertionFailure()
               << "read " << before + 1 << " was failed, not read " << failing_read_;
    if (!after.empty())
        return testing::AssertionFailure() << "reads after the failed one:\n" << after;
    return testing::AssertionSuccess();
}

}  // namespace datacard_test
