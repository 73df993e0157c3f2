#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

/// While alive, the program's child processes run with a sanitized build's leak checker off. A
/// `shot` starts SDL, D-Bus and the OpenGL driver, which keep allocations until the exit (the
/// driver's from a library it has already unloaded, so no suppression can name them); the
/// program's own objects are checked for leaks by the tests that run them in process.
class ChildLeakCheckOff {
public:
    ChildLeakCheckOff() {
        if (const char* options = std::getenv("ASAN_OPTIONS")) {
            old_ = options;
        }
        const std::string options = (old_ ? *old_ + ":" : std::string()) + "detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~ChildLeakCheckOff() {
        if (old_) {
            ::setenv("ASAN_OPTIONS", old_->c_str(), 1);
        } else {
            ::unsetenv("ASAN_OPTIONS");
        }
    }
    ChildLeakCheckOff(const ChildLeakCheckOff&) = delete;
    ChildLeakCheckOff& operator=(const ChildLeakCheckOff&) = delete;

private:
    std::optional<std::string> old_;
};

} // namespace testing_support
