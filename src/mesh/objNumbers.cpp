// Plain decimals are converted with from_chars, which rounds correctly as sscanf does; every form
// the fast path does not fully recognise goes back to sscanf, so the two never disagree.
#include "mesh/objNumbers.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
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

// The value of digits / 10^fractionCount when plain float arithmetic gives it correctly rounded:
// both operands exact as floats (digits at most 2^24, 10^fractionCount at most 10^10, after
// dropping trailing zeros of the fraction where needed), so the one division rounds the exact
// quotient, as from_chars and sscanf round the decimal. False when that does not hold.
bool exactQuotient(std::uint64_t digits, int digitCount, int fractionCount, float& value)
{
    constexpr int maxExactDigits = 19; // digits has not wrapped
    constexpr std::uint64_t maxExactMantissa = std::uint64_t(1) << 24;
    static constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                            1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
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
    value = float(digits) / powersOfTen[fractionCount];
    return true;
}

// A plain decimal: [+-] digits [. digits] [e [+-] digits], at least one mantissa digit, ended by
// a blank or the end of the text. Anything that could read on differently (hex, inf, nan, a
// second point, a letter) is not plain, and neither is a value out of float range, where
// from_chars refuses and sscanf gives infinity or zero. Short decimals without an exponent, what
// files mostly hold, are divided out exactly; the rest goes through from_chars.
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
