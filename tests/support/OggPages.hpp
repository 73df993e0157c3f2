#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

/// The pages of an Ogg file, for tests that make damaged or hostile files out of good ones: a
/// page is changed in place and its checksum made right again, so that the damage reaches the
/// decoder instead of being skipped as a torn page.
class OggPages {
public:
    explicit OggPages(std::string bytes) : bytes_(std::move(bytes)) {
        for (std::size_t at = 0; at + 27 <= bytes_.size();) {
            const auto segments = std::size_t(std::uint8_t(bytes_[at + 26]));
            std::size_t size = 27 + segments;
            for (std::size_t i = 0; i < segments; ++i) {
                size += std::uint8_t(bytes_[at + 27 + i]);
            }
            starts_.push_back(at);
            bodies_.push_back(at + 27 + segments);
            at += size;
        }
    }

    std::size_t count() const { return starts_.size(); }
    const std::string& bytes() const { return bytes_; }

    /// Keeps the first `pages` pages only (the headers of a stream, say).
    void truncate(std::size_t pages) {
        bytes_.resize(pages < count() ? starts_[pages] : bytes_.size());
        starts_.resize(std::min(pages, count()));
        bodies_.resize(starts_.size());
    }
    /// Appends a page of the first page's stream holding `packets` (at most 255, each shorter
    /// than 255 bytes); `last` marks the end of the stream.
    void appendPage(const std::vector<std::string>& packets, std::int64_t granule, bool last) {
        const std::size_t start = bytes_.size();
        bytes_ += std::string("OggS\0", 5);
        bytes_ += char(last ? 4 : 0);
        bytes_.append(8 + 4 + 4 + 4, '\0');
        bytes_ += char(packets.size());
        for (const std::string& packet : packets) {
            bytes_ += char(packet.size());
        }
        const std::size_t body = bytes_.size();
        for (const std::string& packet : packets) {
            bytes_ += packet;
        }
        bytes_.replace(start + 14, 4, bytes_, 14, 4); // the serial number
        starts_.push_back(start);
        bodies_.push_back(body);
        put(start + 6, std::uint64_t(granule), 8);
        put(start + 18, count() - 1, 4); // the page's sequence number
        seal(count() - 1);
    }

    /// Writes `value` little-endian over `width` bytes at `offset` of page `page`'s body.
    void setBody(std::size_t page, std::size_t offset, std::uint64_t value, int width) {
        put(bodies_[page] + offset, value, width);
        seal(page);
    }
    /// The granule position (frames decoded up to the end of the page).
    void setGranule(std::size_t page, std::uint64_t granule) {
        put(starts_[page] + 6, granule, 8);
        seal(page);
    }
    void setSerial(std::size_t page, std::uint32_t serial) {
        put(starts_[page] + 14, serial, 4);
        seal(page);
    }

private:
    void put(std::size_t at, std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes_[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
        }
    }
    // Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, over the page with its own field 0.
    void seal(std::size_t page) {
        const std::size_t start = starts_[page];
        const std::size_t end = page + 1 < count() ? starts_[page + 1] : bytes_.size();
        put(start + 22, 0, 4);
        std::uint32_t crc = 0;
        for (std::size_t i = start; i < end; ++i) {
            crc ^= std::uint32_t(std::uint8_t(bytes_[i])) << 24;
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
            }
        }
        put(start + 22, crc, 4);
    }

    std::string bytes_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> bodies_;
};

} // namespace testing_support
