#include "platform/engine/ErrorStreamCapture.hpp"
#include "platform/engine/TempFolder.hpp"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The test's own error stream goes to a file, so that what reaches the stream can be read.
class ErrorStreamCaptureTest : public testing::Test {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the web build's error stream is node's, which is not captured";
#endif
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(stream_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    void TearDown() override {
        if (saved_ < 0) {
            return;
        }
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    std::string reachedTheStream() const {
        std::ifstream in(stream_);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeRaw(const std::string& bytes) {
        ASSERT_EQ(::write(STDERR_FILENO, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

private:
    engine::TempFolder folder_{"carcrash-stderr"};
    std::string stream_ = (folder_.path() / "stderr").string();
    int saved_ = -1;
};

// A library's lines, written to the descriptor or through C's stderr, are captured; the
// program's own std::cerr lines go on to the stream; the stream is back afterwards.
TEST_F(ErrorStreamCaptureTest, CapturesWhatLibrariesWriteButNotTheProgramsOwnLines) {
    {
        engine::ErrorStreamCapture capture;
        writeRaw("error: XDG_RUNTIME_DIR is invalid\n");
        std::cerr << "own line\n";
        std::fprintf(stderr, "libEGL warning: %s\r\n", "no driver");
        writeRaw("last without its end");
        EXPECT_EQ(capture.finish(),
                  (std::vector<std::string>{"error: XDG_RUNTIME_DIR is invalid",
                                            "libEGL warning: no driver", "last without its end"}));
        EXPECT_TRUE(capture.finish().empty());
        writeRaw("after\n");
    }
    EXPECT_EQ(reachedTheStream(), "own line\nafter\n");
}

// A library that floods the stream costs no more than the cap, and nothing leaks to it.
TEST_F(ErrorStreamCaptureTest, KeepsAtMostItsCapOfAFlood) {
    engine::ErrorStreamCapture capture;
    const std::string line(99, 'x');
    for (int i = 0; i < 2000; ++i) {
        writeRaw(line + "\n");
    }
    const auto lines = capture.finish();
    ASSERT_FALSE(lines.empty());
    std::size_t bytes = 0;
    for (const auto& l : lines) {
        bytes += l.size() + 1;
    }
    EXPECT_GE(bytes, engine::ErrorStreamCapture::kMaxBytes);
    EXPECT_LE(bytes, engine::ErrorStreamCapture::kMaxBytes + 1);
    EXPECT_EQ(lines.front(), line);
    EXPECT_EQ(reachedTheStream(), "");
}

} // namespace
