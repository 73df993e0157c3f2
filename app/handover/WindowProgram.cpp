#include "app/handover/WindowProgram.hpp"

#include "platform/engine/StopRequest.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

extern char** environ;

namespace app {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&set, signal);
    }
    return set;
}

} // namespace

std::optional<WindowProgram> WindowProgram::beside(std::string_view name, std::string& error) {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        error = "cannot find this program's own file (/proc/self/exe): " + failed.message();
        return std::nullopt;
    }
    std::filesystem::path path = self.parent_path() / name;
    if (::access(path.c_str(), X_OK) != 0) {
        error = "cannot run " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return WindowProgram(std::move(path));
}

void WindowProgram::handOver(char** argv, std::string& error) const {
    // Held from here to the program's own handlers: a stop signal that came before is pending
    // for it, and one that comes during the exec waits for it instead of ending the process.
    const sigset_t held = stopSignals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    if (engine::stopRequested() && engine::stopSignal() != 0) {
        ::raise(engine::stopSignal());
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::execve(path_.c_str(), argv, environ);
    error = "cannot run " + path_.string() + ": " + std::strerror(errno);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void WindowProgram::acceptHandedOverSignals() {
    const sigset_t held = stopSignals();
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

} // namespace app
