#include "platform/engine/TempFolder.hpp"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// `carcrash play` on a pseudo-terminal, as a person at the keyboard has it.
class PlayAtATerminal {
public:
    explicit PlayAtATerminal(const std::filesystem::path& settings) {
        pid_ = ::forkpty(&fd_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::execl(CARCRASH_PROGRAM, CARCRASH_PROGRAM, "--settings", settings.c_str(), "play",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~PlayAtATerminal() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(fd_);
    }

    bool started() const { return pid_ > 0; }
    /// Types `keys`, reading what the program prints meanwhile so that it never blocks.
    void type(const std::string& keys) {
        for (char key : keys) {
            ASSERT_EQ(::write(fd_, &key, 1), 1);
            drain(0);
        }
        drain(20);
    }
    /// How the program stands after what was typed: its wait status once ended, or nothing
    /// while it still reads keys (it is then ended here).
    std::optional<int> status() {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return status;
        }
        return std::nullopt;
    }

private:
    void drain(int milliseconds) {
        char buffer[4096];
        pollfd ready{fd_, POLLIN, 0};
        while (::poll(&ready, 1, milliseconds) > 0 && (ready.revents & POLLIN) != 0) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) {
                return;
            }
            shown_.append(buffer, std::size_t(n));
            if (shown_.size() > 2000) {
                shown_.erase(0, shown_.size() - 2000);
            }
            milliseconds = 0;
        }
    }

public:
    /// The last of what the program printed.
    const std::string& shown() const { return shown_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string shown_;
};

// Whatever is typed, the editor never crashes the program: libedit's extended-command prompt
// (Esc x in emacs mode, ':' in vi's command mode) cannot be reached, and random keys with
// every byte but the terminal's own signal keys end normally.
TEST(LineEditor, NoKeysTypedAtThePromptCrashTheProgram) {
    engine::TempFolder folder("carcrash-editor");
    PlayAtATerminal play(folder.path() / "settings.txt");
    ASSERT_TRUE(play.started());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const char* keys : {"\x1bx'\r", "\x1bX'\r", "\x1b\x1b:'\r", "\x15"}) {
        play.type(keys);
    }
    std::mt19937 random(24);
    for (int round = 0; round < 200; ++round) {
        std::string keys;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            const char key = static_cast<char>(random() % 256);
            // Not the keys that signal (Ctrl-C, Ctrl-\, Ctrl-Z), end the input or enter a line.
            if (key != '\x03' && key != '\x1c' && key != '\x1a' && key != '\x04' && key != '\r' &&
                key != '\n') {
                keys += key;
            }
        }
        play.type(keys);
        if (round % 20 == 19) {
            play.type("\x15\r"); // an empty line, entered
        }
    }
    const auto status = play.status();
    EXPECT_TRUE(!status || WIFEXITED(*status))
        << "ended by signal " << WTERMSIG(*status) << " after\n"
        << play.shown();
}

} // namespace
