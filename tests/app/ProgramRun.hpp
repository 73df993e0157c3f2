#pragma once

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace testing_support {

struct Outcome {
    int status = -1;
    std::string output; // stdout and stderr
};

/// How the program is started, besides its arguments and standard input.
struct Launch {
    std::string program = CARCRASH_PROGRAM;
    /// The current folder; the test's own when empty.
    std::string folder;
    /// env(1)'s words for the program's environment: "-u", "NAME" to take a variable out (before
    /// any setting), "NAME=VALUE" to set one.
    std::vector<std::string> environment;
};

inline std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

/// Runs the program with these arguments and standard input, stopping it after ten seconds (a
/// hang fails).
inline Outcome runProgram(const std::vector<std::string>& args,
                          const std::string& input = "/dev/null", const Launch& launch = {}) {
    std::string command;
    if (!launch.folder.empty()) {
        command += "cd " + quoted(launch.folder) + " && ";
    }
    command += "env";
    for (const auto& word : launch.environment) {
        command += ' ';
        command += quoted(word);
    }
    command += " timeout 10 ";
    command += quoted(launch.program);
    for (const auto& a : args) {
        command += ' ';
        command += quoted(a);
    }
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1 <" + quoted(input)).c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return outcome;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace testing_support
