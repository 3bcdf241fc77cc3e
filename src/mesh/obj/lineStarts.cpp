// SPDX-License-Identifier: MIT
#include "mesh/obj/lineStarts.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Counts the lines that start in a window of bytes and sorts them by their first two letters,
// adding to totals the caller may carry from one window to the next. countLineStarts picks the
// widest way the build and the processor allow, and each way adds the same numbers. The block ways
// turn line feeds into a bit mask, shift it by one to get line starts, and pass a feed in a
// block's last byte on as a carry. As firstLine is set only once, windows sharing a count must
// come in file order.
#define SKYVARN_LINE_STARTS_AVX2 1
#endif

void countLineStartsPortable(const char* bytes, std::size_t length, bool atLineStart,
                             std::uint64_t at, LineStarts& count)
{
    const auto lineStart = [&](std::size_t i) {
        if (count.firstLine == noLine)
            count.firstLine = at + i;
        ++count.lines;
        if (bytes[i] == 'f') {
            ++count.faceLines;
        } else if (bytes[i] == 'v') {
            const char kind = bytes[i + 1];
            // "vn" goes to 2, "vt" to 1 and anything else after 'v' to 0, as readLine also takes
            // such lines for vertices.
            ++count.lists[kind == 'n' ? 2 : kind == 't' ? 1 : 0];
        }
    };
    // Without this, atLineStart would count a line at bytes[0], which lies outside an empty
    // window.
    if (length == 0)
        return;
    std::size_t i = 0;
    if (atLineStart)
        lineStart(0);
    for (;;) {
        const void* feed = std::memchr(bytes + i, '\n', length - i);
        if (feed == nullptr)
            break;
        i = std::size_t(static_cast<const char*>(feed) - bytes) + 1;
        // A feed in the last byte starts a line in the next window, which counts it through its
        // own atLineStart.
        if (i == length)
            break;
        lineStart(i);
    }
}

#if defined(__SSE2__)
void countLineStartsSse2(const char* bytes, std::size_t length, bool atLineStart, std::uint64_t at,
                         LineStarts& count)
{
    // Bits set in a 16-bit mask; the baseline instruction set has no population count, and the
    // library's stand-in is a call.
    const auto bitCount = [](unsigned x) {
        // Sums bits in pairs, nibbles, then bytes: 0xffff becomes 0xaaaa, 0x4444, 0x0808 and
        // finally 16, which is why the last mask keeps five bits.
        x = x - ((x >> 1) & 0x5555u);
        x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
        x = (x + (x >> 4)) & 0x0f0fu;
        return int((x + (x >> 8)) & 0x1fu);
    };
    // Sixteen bytes at a time: masks of line feeds and of the first two letters of each line.
    const auto mask = [](__m128i bytes16, char c) {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_set1_epi8(c))));
    };
    unsigned carry = atLineStart ? 1 : 0;
    for (std::size_t b = 0; b < length; b += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + b));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + b + 1));
        const unsigned feeds = mask(here, '\n');
        // The last block may load bytes past length; with 5 left, valid is 0x1f and starts beyond
        // them are dropped.
        const unsigned valid = length - b >= 16 ? 0xffffu : (1u << (length - b)) - 1;
        // A feed at bit 3 marks a start at bit 4; one at bit 15 leaves the mask and comes back as
        // the next block's carry.
        const unsigned starts = ((feeds << 1) | carry) & valid;
        // Must be set before the early continues, or a block without starts would lose the feed in
        // its last byte.
        carry = feeds >> 15;
        if (starts == 0)
            continue;
        if (count.firstLine == noLine)
            count.firstLine = at + b + std::size_t(__builtin_ctz(starts));
        count.lines += bitCount(starts);
        count.faceLines += bitCount(starts & mask(here, 'f'));
        const unsigned vertexLines = starts & mask(here, 'v');
        if (vertexLines == 0)
            continue;
        // next is loaded one byte further on, so its bit k tests the second letter of a line
        // starting at bit k.
        const int texCoords = bitCount(vertexLines & mask(next, 't'));
        const int normals = bitCount(vertexLines & mask(next, 'n'));
        count.lists[0] += bitCount(vertexLines) - texCoords - normals;
        count.lists[1] += texCoords;
        count.lists[2] += normals;
    }
}
#endif

#if SKYVARN_LINE_STARTS_AVX2
namespace {

__attribute__((target("avx2"))) inline unsigned mask(__m256i bytes32, char c)
{
    return unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes32, _mm256_set1_epi8(c))));
}

__attribute__((target("popcnt"))) inline int bitCount(unsigned x)
{
    return int(_mm_popcnt_u32(x));
}

} // namespace

__attribute__((target("avx2,popcnt"))) void countLineStartsAvx2(const char* bytes,
                                                                std::size_t length,
                                                                bool atLineStart, std::uint64_t at,
                                                                LineStarts& count)
{
    // Thirty-two bytes at a time, as countLineStartsSse2 does sixteen, with the processor's own
    // population count.
    unsigned carry = atLineStart ? 1 : 0;
    std::size_t b = 0;
    // Only whole blocks run here, so no valid mask is needed, and the load at b + 1 reaches at
    // most bytes[length].
    for (; b + 32 <= length; b += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + b));
        const unsigned feeds = mask(here, '\n');
        const unsigned starts = (feeds << 1) | carry;
        carry = feeds >> 31;
        if (starts == 0)
            continue;
        if (count.firstLine == noLine)
            count.firstLine = at + b + std::size_t(__builtin_ctz(starts));
        count.lines += bitCount(starts);
        count.faceLines += bitCount(starts & mask(here, 'f'));
        const unsigned vertexLines = starts & mask(here, 'v');
        if (vertexLines == 0)
            continue;
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + b + 1));
        const int texCoords = bitCount(vertexLines & mask(next, 't'));
        const int normals = bitCount(vertexLines & mask(next, 'n'));
        count.lists[0] += bitCount(vertexLines) - texCoords - normals;
        count.lists[1] += texCoords;
        count.lists[2] += normals;
    }
    // When nothing is left, a set carry is dropped, since that line starts at length.
    if (b < length) // the rest, with the line start the last line feed carries over
        countLineStartsSse2(bytes + b, length - b, carry != 0, at + b, count);
}

bool hasAvx2()
{
    // Both features are required because countLineStartsAvx2 is compiled for both; the static
    // keeps the answer after the first call.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}
#endif

void countLineStarts(const char* bytes, std::size_t length, bool atLineStart, std::uint64_t at,
                     LineStarts& count)
{
#if SKYVARN_LINE_STARTS_AVX2
    if (hasAvx2()) {
        countLineStartsAvx2(bytes, length, atLineStart, at, count);
        return;
    }
#endif
#if defined(__SSE2__)
    countLineStartsSse2(bytes, length, atLineStart, at, count);
#else
    countLineStartsPortable(bytes, length, atLineStart, at, count);
#endif
}
