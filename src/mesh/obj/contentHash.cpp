// SPDX-License-Identifier: MIT
// The word mixer behind the file fingerprint: two multiplications per word (one of them for the
// position), with no chain from one word to the next, so that the loop runs at the processor's
// multiply rate; the sum is mixed thoroughly once at the end.
#include "mesh/obj/contentHash.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t positionFactor = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t mixFactor1 = 0xbf58476d1ce4e5b9ULL;
constexpr std::uint64_t mixFactor2 = 0x94d049bb133111ebULL;

std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= mixFactor1;
    x ^= x >> 27;
    x *= mixFactor2;
    return x ^ (x >> 31);
}

// A word of the file's bytes in little-endian order, whatever the machine's order.
std::uint64_t loadWord(const char* at, std::size_t count)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, count);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// Each word is mixed with its position by one multiplication and a shift, both invertible, so a
// change of any one word always changes the sum.
std::uint64_t mixWord(std::uint64_t word, std::uint64_t position)
{
    const std::uint64_t x = (word ^ (position + 1) * positionFactor) * mixFactor1;
    return x ^ (x >> 29);
}

} // namespace

std::uint64_t hashWords(const char* data, std::size_t byteCount, std::uint64_t firstWord)
{
    std::uint64_t sum = 0;
    const std::size_t wholeWords = byteCount / 8;
    for (std::size_t k = 0; k < wholeWords; ++k) {
        std::uint64_t word;
        std::memcpy(&word, data + 8 * k, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap64(word);
#endif
        sum += mixWord(word, firstWord + k);
    }
    const std::size_t rest = byteCount % 8;
    if (rest > 0)
        sum += mixWord(loadWord(data + 8 * wholeWords, rest), firstWord + wholeWords);
    return sum;
}

std::uint64_t finishHash(std::uint64_t wordSum, std::uint64_t length)
{
    return mix(wordSum ^ mix(length + positionFactor));
}

void ContentHash::add(const char* data, std::size_t count)
{
    if (carryCount_ > 0) {
        const std::size_t taken = std::min(count, 8 - carryCount_);
        std::memcpy(carry_ + carryCount_, data, taken);
        carryCount_ += taken;
        length_ += taken;
        data += taken;
        count -= taken;
        if (carryCount_ < 8)
            return;
        sum_ += hashWords(carry_, 8, (length_ - 8) / 8);
        carryCount_ = 0;
    }
    const std::size_t whole = count / 8 * 8;
    sum_ += hashWords(data, whole, length_ / 8);
    length_ += whole;
    carryCount_ = count - whole;
    std::memcpy(carry_, data + whole, carryCount_);
    length_ += carryCount_;
}

std::uint64_t ContentHash::value() const
{
    std::uint64_t sum = sum_;
    if (carryCount_ > 0)
        sum += hashWords(carry_, carryCount_, length_ / 8);
    return finishHash(sum, length_);
}
