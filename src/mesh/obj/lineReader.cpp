// SPDX-License-Identifier: MIT
// The slow paths of the line reader: overlong lines and refilling the buffer from the stream.
#include "mesh/obj/lineReader.h"

// Keeps the first characters of an overlong line and drops the rest up to its line feed.
bool LineReader::takeLongLine(std::string_view& line)
{
    std::memcpy(longLine_, buffer_.data() + begin_, maxLineLength);
    line = cut(longLine_, maxLineLength);
    ++lineCount_;
    ++cutLineCount_;
    begin_ = end_;
    for (;;) {
        if (begin_ == end_) {
            if (streamEnded_) {
                finished_ = true;
                return true;
            }
            refill();
            continue;
        }
        const char* start = buffer_.data() + begin_;
        const void* feed = std::memchr(start, '\n', end_ - begin_);
        if (feed != nullptr) {
            begin_ += std::size_t(static_cast<const char*>(feed) - start) + 1;
            return true;
        }
        begin_ = end_;
    }
}

// Moves the unread tail to the front and fills the rest of the buffer from the stream.
void LineReader::refill()
{
    const std::size_t tail = end_ - begin_;
    std::memmove(buffer_.data(), buffer_.data() + begin_, tail);
    begin_ = 0;
    end_ = tail;
    if (readCount_++ > 0 && buffer_.size() < lastChunkSize)
        buffer_.resize(buffer_.size() * 2);
    const std::size_t wanted = buffer_.size() - end_;
    const std::size_t count = in_.read(buffer_.data() + end_, wanted);
    end_ += count;
    bufferHasNul_ = std::memchr(buffer_.data(), '\0', end_) != nullptr;
    if (count < wanted)
        streamEnded_ = true;
}
