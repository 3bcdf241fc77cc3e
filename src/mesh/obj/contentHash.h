// SPDX-License-Identifier: MIT
// A 64-bit fingerprint of a file's bytes that any number of readers can compute together: every
// aligned eight-byte word is mixed with its position on its own and the results are summed, so
// parts of the file may be hashed in any order and split anywhere on a multiple of eight bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// The mixed words of `data`, whose first byte is byte 8 * firstWord of the file; `byteCount` is
// a multiple of 8 except for the part that ends the file, whose last word is padded with zeros.
std::uint64_t hashWords(const char* data, std::size_t byteCount, std::uint64_t firstWord);

// The same one word at a time, which hashWords is where the processor has no AVX2; for the tests.
std::uint64_t hashWordsPortable(const char* data, std::size_t byteCount, std::uint64_t firstWord);

// The fingerprint of a file of `length` bytes from the sum of hashWords over all its parts.
std::uint64_t finishHash(std::uint64_t wordSum, std::uint64_t length);

// The word sum of the bytes from file offset `start` on, handed over in pieces of any size: the
// words that begin at or after `start`, as the bytes of a word begun before it are the reader's
// before. The last word begun may need bytes past the last piece, which wordSum is given.
class RangeHash {
public:
    explicit RangeHash(std::uint64_t start) : at_(start), skip_((8 - start % 8) % 8) {}

    void add(const char* data, std::size_t count);
    std::uint64_t end() const { return at_; } // file offset after the last byte added
    std::size_t missing() const { return carryCount_ > 0 ? 8 - carryCount_ : 0; }
    // The sum, with the unfinished word completed by `rest`: the missing() bytes after end(), or
    // fewer where the file ends (the word is then padded with zeros).
    std::uint64_t wordSum(const char* rest, std::size_t restCount) const;

private:
    std::uint64_t at_;
    std::size_t skip_; // bytes still to come of a word begun before the start
    std::uint64_t sum_ = 0;
    char carry_[8] = {}; // the bytes of an unfinished word
    std::size_t carryCount_ = 0;
};

// Hashes bytes handed over in pieces of any size, as a stream reader sees them.
class ContentHash {
public:
    void add(const char* data, std::size_t count) { range_.add(data, count); }
    std::uint64_t value() const { return finishHash(range_.wordSum(nullptr, 0), range_.end()); }

private:
    RangeHash range_{0};
};
