// SPDX-License-Identifier: MIT
// The first pass of the reading in parts: where lines start in a window of the file, and what
// kinds of lines they are, told by their first two bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint64_t noLine = ~std::uint64_t(0);

// What the line starts of some bytes of the file add up to.
struct LineStarts {
    std::uint64_t firstLine = noLine; // file offset of the first line start
    long lines = 0;                   // lines that start there
    int lists[3] = {0, 0, 0};         // "v", "vt" and "vn" lines among them
    long faceLines = 0;
};

// Adds the lines that start in bytes[0, length) of the window at file offset `at`: at 0 when
// atLineStart, and after every line feed. bytes[length] is the byte after them ('\0' at the end
// of the file), and the window is readable up to length + lineStartSlack.
void countLineStarts(const char* bytes, std::size_t length, bool atLineStart, std::uint64_t at,
                     LineStarts& count);

// Bytes a window holds beyond those counted: the one after them, which tells the kind of a line
// that starts at the last byte, and room for the sixteen-byte loads.
constexpr std::size_t lineStartSlack = 1 + 16;

// The ways countLineStarts may take, for the tests: thirty-two or sixteen bytes at a time where
// the processor has AVX2 or SSE2, and byte by byte through memchr, which every processor can run.
void countLineStartsPortable(const char* bytes, std::size_t length, bool atLineStart,
                             std::uint64_t at, LineStarts& count);
#if defined(__x86_64__) && defined(__GNUC__)
// Thirty-two bytes at a time, where the processor has AVX2 (countLineStarts asks it first).
void countLineStartsAvx2(const char* bytes, std::size_t length, bool atLineStart, std::uint64_t at,
                         LineStarts& count);
bool hasAvx2();
#endif
#if defined(__SSE2__)
void countLineStartsSse2(const char* bytes, std::size_t length, bool atLineStart, std::uint64_t at,
                         LineStarts& count);
#endif
