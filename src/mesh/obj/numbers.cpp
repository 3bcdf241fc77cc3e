// SPDX-License-Identifier: MIT
// Plain decimals are converted by one exact division or with from_chars, both rounding correctly
// as sscanf does; every form the fast path does not fully recognise goes back to sscanf, so the
// two never disagree.
#include "mesh/obj/numbers.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// A space, or one of '\t', '\n', '\v', '\f' and '\r', which are consecutive codes.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips blanks from `at`; false when the text ends first.
bool skipBlanks(const char*& at, const char* end)
{
    while (at < end && isBlank(*at))
        ++at;
    return at < end;
}

const char* skipDigits(const char* at, const char* end)
{
    while (at < end && isDigit(*at))
        ++at;
    return at;
}

// Reads decimal digits from `at`, appending each to `number`, which wraps once it holds more than
// 19 digits. Returns the end of the digits.
const char* readDigits(const char* at, const char* end, std::uint64_t& number)
{
    for (; at < end; ++at) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*at)) - unsigned('0');
        if (digit > 9)
            break;
        number = number * 10 + digit;
    }
    return at;
}

// The decimal digits / 10^fractionCount rounded to float, when a double division gets it exactly:
// both operands are exact in double (digits at most 2^53, the power at most 10^22, after dropping
// trailing zeros of the fraction where needed), so the quotient is the decimal rounded to double.
// Rounding that to float rounds the decimal itself unless the quotient landed exactly halfway
// between two floats, where the decimal may lie on either side; that case, like any other that
// does not fit, returns false.
bool exactQuotient(std::uint64_t digits, int digitCount, int fractionCount, float& value)
{
    constexpr int maxExactDigits = 19; // digits has not wrapped
    constexpr std::uint64_t maxExactMantissa = std::uint64_t(1) << 53;
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int maxExactFraction = int(std::size(powersOfTen)) - 1;
    if (digitCount > maxExactDigits)
        return false;
    while ((digits > maxExactMantissa || fractionCount > maxExactFraction) && fractionCount > 0 &&
           digits % 10 == 0) {
        digits /= 10;
        --fractionCount;
    }
    if (digits > maxExactMantissa || fractionCount > maxExactFraction)
        return false;
    const double quotient = double(digits) / powersOfTen[fractionCount];
    // The 29 low significand bits of a double are the ones a float drops: exactly the top one of
    // them set means halfway. The quotient is 0 or at least 1e-22, inside float's normal range.
    constexpr std::uint64_t droppedBits = (std::uint64_t(1) << 29) - 1;
    constexpr std::uint64_t halfway = std::uint64_t(1) << 28;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &quotient, sizeof bits);
    if ((bits & droppedBits) == halfway)
        return false;
    value = float(quotient);
    return true;
}

// A plain decimal: [+-] digits [. digits] [e [+-] digits], at least one mantissa digit, ended by
// a blank or the end of the text. Anything that could read on differently (hex, inf, nan, a
// second point, a letter) is not plain, and neither is a value out of float range, where
// from_chars refuses and sscanf gives infinity or zero. Decimals without an exponent, what files
// mostly hold, are divided out exactly where they can be; the rest goes through from_chars.
bool readPlainFloat(const char*& at, const char* end, float& value)
{
    const char* p = at;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    std::uint64_t digits = 0;
    const char* const mantissa = p;
    p = readDigits(p, end, digits);
    int digitCount = int(p - mantissa);
    int fractionCount = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        p = readDigits(p, end, digits);
        fractionCount = int(p - fraction);
        digitCount += fractionCount;
    }
    if (digitCount == 0)
        return false;
    bool hasExponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char* exponent = p;
        p = skipDigits(p, end);
        if (p == exponent)
            return false;
        hasExponent = true;
    }
    if (p < end && !isBlank(*p))
        return false;
    float quotient = 0;
    if (!hasExponent && exactQuotient(digits, digitCount, fractionCount, quotient)) {
        value = negative ? -quotient : quotient;
        at = p;
        return true;
    }
    const char* first = *at == '+' ? at + 1 : at; // from_chars takes no plus sign
    const std::from_chars_result result = std::from_chars(first, p, value);
    if (result.ec != std::errc() || result.ptr != p)
        return false;
    at = p;
    return true;
}

int scanFloatsWithLibrary(std::string_view text, int count, float* slots)
{
    const std::string terminated(text);
    const char* line = terminated.c_str();
    int read = 0;
    if (count == 1)
        read = std::sscanf(line, " %f", &slots[0]);
    else if (count == 2)
        read = std::sscanf(line, " %f %f", &slots[0], &slots[1]);
    else
        read = std::sscanf(line, " %f %f %f", &slots[0], &slots[1], &slots[2]);
    return read < 0 ? 0 : read; // EOF when the text ends before the first number
}

} // namespace

int scanFloats(std::string_view text, int count, float* slots)
{
    float values[3];
    const char* at = text.data();
    const char* const end = at + text.size();
    int read = 0;
    while (read < count && skipBlanks(at, end)) {
        if (!readPlainFloat(at, end, values[read]))
            return scanFloatsWithLibrary(text, count, slots);
        ++read;
    }
    for (int k = 0; k < read; ++k)
        slots[k] = values[k];
    return read;
}

bool scanInteger(std::string_view text, int& value)
{
    const bool hasSign = !text.empty() && (text[0] == '+' || text[0] == '-');
    const char* const digits = text.data() + (hasSign ? 1 : 0);
    const char* const end = text.data() + text.size();
    int number = 0;
    const char* const digitsEnd = readPlainInteger(digits, end, number);
    if (digitsEnd != digits && digitsEnd == end) {
        value = text[0] == '-' ? -number : number;
        return true;
    }
    const std::string terminated(text);
    return std::sscanf(terminated.c_str(), "%i", &value) == 1;
}
