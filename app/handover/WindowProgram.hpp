#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// The window's program: the same commands as carcrash with the window, the pictures drawn off
/// screen and the sound device inside, which the headless program hands the command lines that
/// need them, so that the others never map SDL, OpenGL or their libraries.
class WindowProgram {
public:
    /// The program `name` in the folder of this program's own file (/proc/self/exe, with its
    /// links resolved), never looked up through PATH or the current folder, so that neither a
    /// command line nor the environment can make carcrash run another program. Nothing, with
    /// `error` set, when it is not there or cannot be run.
    static std::optional<WindowProgram> beside(std::string_view name, std::string& error);

    const std::filesystem::path& path() const { return path_; }

    /// Runs the program in this process's place (exec) with the same arguments, environment
    /// and standard streams: it keeps the process id, so that what stops carcrash stops it,
    /// and its exit status is carcrash's. A stop signal caught before the hand-over is raised
    /// again for the program, which lets the stop signals through once it catches them
    /// (`acceptHandedOverSignals`). Returns only when the program could not be started, with
    /// `error` set and the signals as they were.
    void handOver(char** argv, std::string& error) const;

    /// Lets through the stop signals that a hand-over held blocked across the exec; call once
    /// engine::catchStopSignals has caught them. A signal that came meanwhile is taken now.
    static void acceptHandedOverSignals();

private:
    explicit WindowProgram(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

} // namespace app
