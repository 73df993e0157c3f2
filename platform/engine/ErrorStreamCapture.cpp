/*
 * Swaps descriptor 2 for a temporary file and later reads that file back as lines. The constructor
 * keeps a duplicate of the real stream, through which std::cerr and std::clog go on writing. A
 * saved descriptor of -1 means that no capture is running; finish and the destructor both rely on
 * it, so the stream is put back only once.
 */
#include "platform/engine/ErrorStreamCapture.hpp"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <unistd.h>

namespace engine {

namespace {

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue; // a stop signal's handler ran
        }
        // Zero counts as failure too, since a write that makes no progress could keep the loop
        // going forever.
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ErrorStreamCapture::DescriptorBuffer::int_type
ErrorStreamCapture::DescriptorBuffer::overflow(int_type c) {
    // End-of-file here means there is no character to write; any value other than eof reports
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return writeAll(fd_, &byte, 1) ? c : traits_type::eof();
}

std::streamsize ErrorStreamCapture::DescriptorBuffer::xsputn(const char* s, std::streamsize n) {
    return writeAll(fd_, s, static_cast<std::size_t>(n)) ? n : 0;
}

ErrorStreamCapture::ErrorStreamCapture() {
    // Text buffered so far belongs to the real stream, so it goes out before the switch.
    std::cerr.flush();
    std::clog.flush();
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ != nullptr ? ::dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) {
            ::close(saved_);
            saved_ = -1;
        }
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
        return;
    }
    own_ = std::make_unique<DescriptorBuffer>(saved_);
    cerr_ = std::cerr.rdbuf(own_.get());
    clog_ = std::clog.rdbuf(own_.get());
}

ErrorStreamCapture::~ErrorStreamCapture() {
    restore();
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void ErrorStreamCapture::restore() {
    if (saved_ < 0) {
        return;
    }
    // Flushed while descriptor 2 is still the file, so that buffered C output is captured and not
    // printed afterwards.
    std::fflush(stderr);
    std::cerr.rdbuf(cerr_);
    std::clog.rdbuf(clog_);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
}

std::vector<std::string> ErrorStreamCapture::finish() {
    if (saved_ < 0) {
        return {};
    }
    restore();
    std::string text;
    // The duplicated descriptor shares the file's offset, which writing left at the end of the
    // text.
    std::rewind(file_);
    char block[4096];
    while (text.size() < kMaxBytes) {
        const std::size_t n = std::fread(block, 1, sizeof block, file_);
        if (n == 0) {
            break;
        }
        text.append(block, std::min(n, kMaxBytes - text.size()));
    }
    std::fclose(file_);
    file_ = nullptr;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The text "a\r\n\nb" gives "a", an empty line and "b"; a final line end adds no empty line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace engine
