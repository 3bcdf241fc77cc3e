// SPDX-License-Identifier: MIT
// Cuts a stream into the lines the OBJ reader sees, at most maxLineLength characters each.
#pragma once

#include "mesh/obj/objReport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

// Where a line reader's bytes come from.
class ByteSource {
public:
    // Fills `to` with up to `count` bytes; fewer than `count` means the text has ended (or could
    // not be read further).
    virtual std::size_t read(char* to, std::size_t count) = 0;

protected:
    ~ByteSource() = default;
};

// Hands out the lines of a byte source without their line feeds, reading it in large chunks.
class LineReader {
public:
    explicit LineReader(ByteSource& in) : in_(in), buffer_(firstChunkSize) {}

    // The next line, or false once the last one (the text after the final line feed, which may
    // be empty) has been given. A failed read ends the stream like its end does. The view stays
    // valid until the next call.
    bool next(std::string_view& line)
    {
        if (finished_)
            return false;
        for (;;) {
            const char* start = buffer_.data() + begin_;
            const std::size_t available = end_ - begin_;
            const void* feed = std::memchr(start, '\n', available);
            if (feed != nullptr) {
                const std::size_t length = std::size_t(static_cast<const char*>(feed) - start);
                begin_ += length + 1;
                line = cut(start, length);
                ++lineCount_;
                cutLineCount_ += length > maxLineLength;
                return true;
            }
            if (available > maxLineLength)
                return takeLongLine(line);
            if (streamEnded_) {
                finished_ = true;
                begin_ = end_;
                line = cut(start, available);
                lineCount_ += available > 0;
                return true;
            }
            refill();
        }
    }

    // Lines given so far, not counting the empty text after a final line feed, and how many of
    // them were longer than maxLineLength characters.
    long lineCount() const { return lineCount_; }
    long cutLineCount() const { return cutLineCount_; }

private:
    // Small files need only a small buffer; large ones are read in chunks of up to 256 KiB. The
    // buffer always has room for a line of maxLineLength characters and more.
    static constexpr std::size_t firstChunkSize = std::size_t(1) << 12;
    static constexpr std::size_t lastChunkSize = std::size_t(1) << 18;

    std::string_view cut(const char* start, std::size_t length) const
    {
        length = std::min(length, maxLineLength);
        if (!bufferHasNul_)
            return {start, length};
        const void* nul = std::memchr(start, '\0', length);
        if (nul != nullptr)
            length = std::size_t(static_cast<const char*>(nul) - start);
        return {start, length};
    }

    bool takeLongLine(std::string_view& line);
    void refill();

    ByteSource& in_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;     // first unread character in buffer_
    std::size_t end_ = 0;       // one past the last character read into buffer_
    int readCount_ = 0;         // reads so far; the buffer doubles before each one after the first
    bool bufferHasNul_ = false; // lines need a NUL search only when the buffer holds one
    bool streamEnded_ = false;
    bool finished_ = false;
    long lineCount_ = 0;
    long cutLineCount_ = 0;
    char longLine_[maxLineLength];
};
