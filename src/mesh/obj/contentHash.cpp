// SPDX-License-Identifier: MIT
// The word mixer behind the file fingerprint: two multiplications per word (one of them for the
// position), with no chain from one word to the next, so that the loop runs at the processor's
// multiply rate; the sum is mixed thoroughly once at the end.
#include "mesh/obj/contentHash.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <immintrin.h>
#define SKYVARN_HASH_AVX2 1
#endif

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

#if SKYVARN_HASH_AVX2
// Four words at a time. The position factor of word k + 4 is that of word k plus 4 factors, and
// AVX2 has no 64-bit multiplication: it is made of three 32-bit ones, modulo 2^64 as the scalar
// one is, so every lane's sum is the scalar sum.
__attribute__((target("avx2"))) std::uint64_t
hashWholeWordsAvx2(const char* data, std::size_t wordCount, std::uint64_t firstWord)
{
    const __m256i step = _mm256_set1_epi64x(std::int64_t(4 * positionFactor));
    __m256i positions = _mm256_set_epi64x(std::int64_t((firstWord + 4) * positionFactor),
                                          std::int64_t((firstWord + 3) * positionFactor),
                                          std::int64_t((firstWord + 2) * positionFactor),
                                          std::int64_t((firstWord + 1) * positionFactor));
    const __m256i factor = _mm256_set1_epi64x(std::int64_t(mixFactor1));
    const __m256i factorHigh = _mm256_srli_epi64(factor, 32);
    __m256i sum = _mm256_setzero_si256();
    std::size_t k = 0;
    for (; k + 4 <= wordCount; k += 4) {
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 8 * k));
        const __m256i x = _mm256_xor_si256(words, positions);
        // x * factor modulo 2^64: low * low, plus both cross products shifted up by 32 bits.
        const __m256i low = _mm256_mul_epu32(x, factor);
        const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), factor),
                                               _mm256_mul_epu32(x, factorHigh));
        const __m256i product = _mm256_add_epi64(low, _mm256_slli_epi64(cross, 32));
        sum = _mm256_add_epi64(sum, _mm256_xor_si256(product, _mm256_srli_epi64(product, 29)));
        positions = _mm256_add_epi64(positions, step);
    }
    std::uint64_t lanes[4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), sum);
    std::uint64_t total = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (; k < wordCount; ++k) {
        std::uint64_t word;
        std::memcpy(&word, data + 8 * k, 8);
        total += mixWord(word, firstWord + k);
    }
    return total;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

std::uint64_t hashWordsPortable(const char* data, std::size_t byteCount, std::uint64_t firstWord)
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

std::uint64_t hashWords(const char* data, std::size_t byteCount, std::uint64_t firstWord)
{
#if SKYVARN_HASH_AVX2
    if (hasAvx2()) {
        const std::size_t wholeWords = byteCount / 8;
        std::uint64_t sum = hashWholeWordsAvx2(data, wholeWords, firstWord);
        if (byteCount % 8 > 0)
            sum += mixWord(loadWord(data + 8 * wholeWords, byteCount % 8), firstWord + wholeWords);
        return sum;
    }
#endif
    return hashWordsPortable(data, byteCount, firstWord);
}

std::uint64_t finishHash(std::uint64_t wordSum, std::uint64_t length)
{
    return mix(wordSum ^ mix(length + positionFactor));
}

void RangeHash::add(const char* data, std::size_t count)
{
    const std::size_t skipped = std::min(count, skip_);
    skip_ -= skipped;
    at_ += skipped;
    data += skipped;
    count -= skipped;
    if (carryCount_ > 0) {
        const std::size_t taken = std::min(count, 8 - carryCount_);
        std::memcpy(carry_ + carryCount_, data, taken);
        carryCount_ += taken;
        at_ += taken;
        data += taken;
        count -= taken;
        if (carryCount_ < 8)
            return;
        sum_ += hashWords(carry_, 8, (at_ - 8) / 8);
        carryCount_ = 0;
    }
    const std::size_t whole = count / 8 * 8;
    sum_ += hashWords(data, whole, at_ / 8);
    at_ += whole;
    carryCount_ = count - whole;
    std::memcpy(carry_, data + whole, carryCount_);
    at_ += carryCount_;
}

std::uint64_t RangeHash::wordSum(const char* rest, std::size_t restCount) const
{
    if (carryCount_ == 0)
        return sum_;
    char word[8] = {};
    std::memcpy(word, carry_, carryCount_);
    restCount = std::min(restCount, 8 - carryCount_);
    if (restCount > 0)
        std::memcpy(word + carryCount_, rest, restCount);
    return sum_ + hashWords(word, carryCount_ + restCount, (at_ - carryCount_) / 8);
}
