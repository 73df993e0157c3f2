#pragma once

#include <cstdio>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace engine {

/// While it lives, what is written to the process's standard error stream (file descriptor 2)
/// goes to an unnamed temporary file instead: the lines that libraries print straight there,
/// outside any log hook of theirs. The program's own std::cerr and std::clog keep writing to
/// the stream itself meanwhile. `finish` (or the destructor) puts the stream back. One capture
/// at a time, on the thread that writes the program's own lines; when the capture cannot be
/// set up (no temporary file; always so in the web build, whose stream is the console's), the
/// stream is left as it is.
class ErrorStreamCapture {
public:
    /// The most bytes of captured text `finish` reads back; the rest is dropped.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    ErrorStreamCapture();
    ~ErrorStreamCapture();
    ErrorStreamCapture(const ErrorStreamCapture&) = delete;
    ErrorStreamCapture& operator=(const ErrorStreamCapture&) = delete;

    /// Puts the stream back and gives the lines written meanwhile, without their line ends (a
    /// last line without one as well). Empty when nothing was written, when it was not set up,
    /// and on every call after the first.
    std::vector<std::string> finish();

private:
    // Writes straight to a file descriptor, unbuffered.
    class DescriptorBuffer : public std::streambuf {
    public:
        explicit DescriptorBuffer(int fd) : fd_(fd) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;

    private:
        int fd_;
    };

    void restore();

    std::FILE* file_ = nullptr; // where the stream goes meanwhile
    int saved_ = -1;            // the stream itself
    std::unique_ptr<DescriptorBuffer> own_;
    std::streambuf* cerr_ = nullptr;
    std::streambuf* clog_ = nullptr;
};

} // namespace engine
