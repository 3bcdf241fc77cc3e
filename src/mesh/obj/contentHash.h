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

// Hashes bytes handed over in pieces of any size, as a stream reader sees them.
class ContentHash {
public:
    void add(const char* data, std::size_t count);
    std::uint64_t value() const;

private:
    std::uint64_t sum_ = 0;
    std::uint64_t length_ = 0; // bytes added so far
    char carry_[8] = {};       // the bytes of an unfinished word
    std::size_t carryCount_ = 0;
};
