// SPDX-License-Identifier: MIT
// The sessions README.md and the manual page show, run as written: each is
// typed at a shell at a pseudo-terminal, and the screen must be the text of
// the file, line for line.

#include "card.h"
#include "run_datacard.h"
#include "terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using datacard_test::Terminal;

// A shell session as a file shows it: each line after "$ " is a command
// typed, any other line what the screen shows, with what is typed at a
// prompt the program waits at. The shell's prompt after the last command
// shows as the "$" that ends the last line, or not at all.
struct Session {
    std::string file;
    int first_line = 0;  // the file's line number of the session's first line
    std::vector<std::string> lines;
};

std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The README's blocks fenced by a bare ``` whose first line is a command.
std::vector<Session> readme_sessions(const std::string& path)
{
    const std::vector<std::string> lines = lines_of(path);
    std::vector<Session> sessions;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "```" || i + 1 == lines.size() || lines[i + 1].rfind("$ ", 0) != 0)
            continue;
        Session session{path, static_cast<int>(i) + 2, {}};
        for (++i; i < lines.size() && lines[i] != "```"; ++i)
            session.lines.push_back(lines[i]);
        sessions.push_back(session);
    }
    return sessions;
}

// The text a line of an mdoc literal block shows. The page uses three
// escapes; another fails the test, which would otherwise compare it as typed.
std::string unescaped(const std::string& line, const std::string& where)
{
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        const char escape = i + 1 < line.size() ? line[++i] : '\0';
        if (escape == '-')
            text += '-';
        else if (escape == 'e')
            text += '\\';
        else if (escape != '&')
            ADD_FAILURE() << where << ": an escape the test does not read: \\" << escape;
    }
    return text;
}

// The page's literal blocks in EXAMPLES.
std::vector<Session> page_sessions(const std::string& path)
{
    const std::vector<std::string> lines = lines_of(path);
    std::vector<Session> sessions;
    bool in_examples = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".Sh ", 0) == 0)
            in_examples = lines[i] == ".Sh EXAMPLES";
        if (!in_examples || lines[i].rfind(".Bd -literal", 0) != 0)
            continue;
        Session session{path, static_cast<int>(i) + 2, {}};
        for (++i; i < lines.size() && lines[i] != ".Ed"; ++i)
            session.lines.push_back(
                unescaped(lines[i], path + ":" + std::to_string(static_cast<int>(i) + 1)));
        sessions.push_back(session);
    }
    return sessions;
}

// The whole screen the session shows, up to and with the shell's prompt
// after it.
std::string expected_screen(const Session& session)
{
    std::string screen;
    for (const std::string& line : session.lines)
        screen += line + "\n";
    screen.pop_back();
    return screen + (screen.back() == '$' ? " " : "\n$ ");
}

// What a person sees: the terminal's CR before each line feed, and a Windows
// program's own, left out.
std::string seen(const std::string& screen)
{
    std::string text = screen;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Where `screen` first parts from the session's text, as the file's line
// and both texts of it; empty while it is all of the text, or, unless the
// session is over, the start of it.
std::string difference(const Session& session, const std::string& screen, bool over)
{
    const std::string expected = expected_screen(session);
    const auto parted = std::mismatch(screen.begin(), screen.end(), expected.begin(),
                                      expected.end());
    if (parted.first == screen.end() && (parted.second == expected.end() || !over))
        return "";
    const auto same = static_cast<std::size_t>(parted.first - screen.begin());
    const std::size_t from = same == 0 ? 0 : screen.rfind('\n', same - 1) + 1;
    const auto line = static_cast<int>(
        std::count(screen.begin(), screen.begin() + static_cast<long>(from), '\n'));
    const auto rest_of_line = [from](const std::string& text) {
        return from >= text.size() ? std::string()
                                   : text.substr(from, text.find('\n', from) - from);
    };
    return session.file + ":" + std::to_string(session.first_line + line) + ": the file has\n  " +
           rest_of_line(expected) + "\nwhere the screen shows\n  " + rest_of_line(screen);
}

// Where a person types: after the shell's prompt at a line's start, and
// after the program's prompts, where it may or may not wait.
std::vector<std::size_t> places_to_type(const std::string& expected)
{
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at < expected.size(); ++at) {
        if ((at == 0 || expected[at - 1] == '\n') && expected.compare(at, 2, "$ ") == 0 &&
            at + 2 < expected.size())
            places.push_back(at + 2);
        for (const std::string& prompt :
             {datacard_test::number_prompt, datacard_test::name_prompt}) {
            if (expected.compare(at, prompt.size(), prompt) == 0)
                places.push_back(at + prompt.size());
        }
    }
    std::sort(places.begin(), places.end());
    return places;
}

// Types the session at sh, in a folder of its own, where the command
// `datacard` starts the program under test: at each place to type, once the
// screen shows the text up to it and the shell, or the program, waits there,
// the rest of that line and Enter. Returns what went wrong.
std::string replay(const Session& session)
{
    const datacard_test::Temporary home("session", datacard_test::Temporary::Folder);
    const std::string quoted = datacard_test::shell_word(home.path());
    // Not interactive, so the prompt is the test's and the line the
    // terminal's: an interactive sh's start-up, prompt and line editor are
    // each /bin/sh's own. The alias is of the shell's own arguments, the
    // words that start the program.
    Terminal t("cd " + quoted + " && export HOME=" + quoted +
               R"sh( && alias datacard='"$@"' && while printf '$ ' && IFS= read -r line)sh"
               R"sh(; do eval "$line"; done)sh");
    const std::string expected = expected_screen(session);
    std::string problem;
    for (const std::size_t place : places_to_type(expected)) {
        const bool shown = t.shows([&](const std::string& s) { return seen(s).size() >= place; });
        problem = difference(session, seen(t.screen()), !shown);
        if (!problem.empty())
            break;
        if (seen(t.screen()).size() > place)
            continue;  // the program went on without waiting
        const bool at_shell_prompt = expected.compare(place - 2, 2, "$ ") == 0 &&
                                     (place == 2 || expected[place - 3] == '\n');
        if (!(at_shell_prompt ? t.started_process_waits_for_input() : t.waits_for_input()))
            continue;
        t.type(expected.substr(place, expected.find('\n', place) - place) + "\r");
    }
    if (problem.empty()) {
        t.shows([&](const std::string& s) { return seen(s).size() >= expected.size(); });
        problem = difference(session, seen(t.screen()), true);
    }
    if (problem.empty() && !t.started_process_waits_for_input())
        problem = session.file + ": the shell does not wait after the session:\n" +
                  seen(t.screen());
    t.type("exit\r");
    t.finish();
    return problem;
}

void expect_sessions_run_as_written(const std::vector<Session>& sessions,
                                    const std::string& file)
{
    if (const auto missing = datacard_test::missing_terminal())
        GTEST_SKIP() << *missing;
    ASSERT_FALSE(sessions.empty()) << file << " shows no session";
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.file + ":" + std::to_string(session.first_line));
        const std::string problem = replay(session);
        EXPECT_TRUE(problem.empty()) << problem;
    }
}

TEST(Examples, TheReadmeSessionIsWhatThePersonSees)
{
    expect_sessions_run_as_written(readme_sessions(DATACARD_README), DATACARD_README);
}

TEST(Examples, ThePageExamplesAreWhatThePersonSees)
{
    expect_sessions_run_as_written(page_sessions(DATACARD_PAGE), DATACARD_PAGE);
}

}  // namespace
