// SPDX-License-Identifier: MIT
// Number reading for OBJ lines that gives exactly what sscanf's "%f" and "%i" give, fast for the
// plain decimal forms real files use and through sscanf itself for anything else.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace numberDetail {

constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t highBits = ones * 0x80;

// The eight characters from `at` less '0' each, the first in the lowest byte.
inline std::uint64_t eightValues(const char* at)
{
    std::uint64_t eight = 0;
    std::memcpy(&eight, at, sizeof eight);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    eight = __builtin_bswap64(eight);
#endif
    return eight - ones * '0';
}

// The high bit of each byte of `values` (from eightValues) from the first that is no digit on:
// no byte below it borrowed, so it holds 10 or more, and its high bit or that of it plus 0x76 is
// set. Zero when all eight are digits.
inline std::uint64_t notDigits(std::uint64_t values)
{
    return (values | (values + ones * (0x80 - 10))) & highBits;
}

// The number that eight digit values, one a byte with the first in the lowest, write.
inline std::uint32_t eightDigits(std::uint64_t values)
{
    values = values * 10 + (values >> 8); // pairs of digits in every other byte
    constexpr std::uint64_t everyFourth = 0x000000ff000000ff;
    values = ((values & everyFourth) * (100 + (std::uint64_t(1000000) << 32)) +
              ((values >> 16) & everyFourth) * (1 + (std::uint64_t(10000) << 32))) >>
             32;
    return std::uint32_t(values);
}

// The number that the first `count` (1 to 7) of eight digit values write: moved up to the top
// bytes, zeros below them, the bytes after them drop out.
inline std::uint32_t firstDigits(std::uint64_t values, int count)
{
    return eightDigits(values << (64 - 8 * count));
}

} // namespace numberDetail

// Reads the plain decimal at `at`: one to nine digits, the first not 0, so that the number cannot
// overflow an int and reads the same under every base rule of "%i". Returns the end of the digits
// read, which is `at` itself when no such number starts there; a tenth digit is not read. Inline,
// as face lines call it for every part of every corner; where eight characters are left, they
// are looked at side by side.
inline const char* readPlainInteger(const char* at, const char* end, int& value)
{
    using namespace numberDetail;
    constexpr long maxPlainDigits = 9;
    if (at == end || *at < '1' || *at > '9')
        return at;
    if (end - at >= 8) {
        const std::uint64_t values = eightValues(at);
        const std::uint64_t others = notDigits(values);
        if (others != 0) {
            const int count = __builtin_ctzll(others) / 8;
            value = int(firstDigits(values, count));
            return at + count;
        }
        int number = int(eightDigits(values));
        at += 8;
        const unsigned digit =
            at < end ? unsigned(static_cast<unsigned char>(*at)) - unsigned('0') : 10;
        if (digit <= 9) {
            number = number * 10 + int(digit);
            ++at;
        }
        value = number;
        return at;
    }
    const char* const last = end - at > maxPlainDigits ? at + maxPlainDigits : end;
    int number = *at++ - '0';
    for (; at < last; ++at) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*at)) - unsigned('0');
        if (digit > 9)
            break;
        number = number * 10 + int(digit);
    }
    value = number;
    return at;
}

// Reads up to `count` (1 to 3) numbers from `text` as sscanf(text, " %f %f %f") would, storing
// each into slots[0], slots[1], ... in turn. Reading stops at the first number that is missing or
// cannot be read; that slot and the later ones keep their values. `text` may hold no NUL. Returns
// the count of numbers stored.
int scanFloats(std::string_view text, int count, float* slots);

// Reads one integer from `text` as sscanf(text, "%i", &value) would (sign, decimal, octal after a
// leading 0, hexadecimal after 0x). Returns false, leaving value untouched, when none is there.
bool scanInteger(std::string_view text, int& value);
