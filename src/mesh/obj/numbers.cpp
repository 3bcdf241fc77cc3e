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

// The longest text read in place; a line the reader hands over is never longer.
constexpr std::size_t maxCopiedText = 1023;

// A space, or one of '\t', '\n', '\v', '\f' and '\r', which are consecutive codes.
bool isBlank(char c)
{
    return c == ' ' ||
           unsigned(static_cast<unsigned char>(c)) - unsigned('\t') <= unsigned('\r' - '\t');
}

bool isDigit(char c)
{
    return unsigned(static_cast<unsigned char>(c)) - unsigned('0') <= 9;
}

// Reads decimal digits from `at` up to the first other character (the NUL at the end of the copy
// at the latest), appending each to `number`, which wraps once it holds more than 19 digits.
// Returns the end of the digits.
const char* readDigits(const char* at, std::uint64_t& number)
{
    for (;; ++at) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*at)) - unsigned('0');
        if (digit > 9)
            return at;
        number = number * 10 + digit;
    }
}

// Reads decimal digits from `at` as readDigits does, the first eight of them side by side in one
// word; the text must go on for at least eight characters from `at`, its NUL and the zero bytes
// after it included.
const char* readManyDigits(const char* at, std::uint64_t& number)
{
    using namespace numberDetail;
    const std::uint64_t values = eightValues(at);
    const std::uint64_t others = notDigits(values);
    if (others == 0) {
        number = number * 100000000 + eightDigits(values);
        return readDigits(at + 8, number);
    }
    const int count = __builtin_ctzll(others) / 8;
    if (count == 0)
        return at;
    static constexpr std::uint32_t powersOfTen[] = {1,     10,     100,     1000,
                                                    10000, 100000, 1000000, 10000000};
    number = number * powersOfTen[count] + firstDigits(values, count);
    return at + count;
}

// The decimal digits / 10^fractionCount rounded to float, when one division gets it exactly.
// Up to 2^24 and 10^10 both operands are exact floats, and a float division rounds the quotient,
// the decimal itself, correctly. Beyond that both are still exact in double (digits at most 2^53,
// the power at most 10^22, after dropping trailing zeros of the fraction where needed), so a
// double division gives the decimal rounded to double. Rounding that to float rounds the decimal
// itself unless the quotient landed exactly halfway between two floats, where the decimal may lie
// on either side; that case, like any other that does not fit, returns false.
bool exactQuotient(std::uint64_t digits, int digitCount, int fractionCount, float& value)
{
    constexpr int maxExactDigits = 19; // digits has not wrapped
    constexpr std::uint64_t maxFloatMantissa = std::uint64_t(1) << 24;
    static constexpr float floatPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr int maxFloatFraction = int(std::size(floatPowersOfTen)) - 1;
    if (digitCount > maxExactDigits)
        return false;
    if (digits <= maxFloatMantissa && fractionCount <= maxFloatFraction) {
        value = float(std::uint32_t(digits)) / floatPowersOfTen[fractionCount];
        return true;
    }
    constexpr std::uint64_t maxExactMantissa = std::uint64_t(1) << 53;
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int maxExactFraction = int(std::size(powersOfTen)) - 1;
    const auto fits = [&] {
        return digits <= maxExactMantissa && fractionCount <= maxExactFraction;
    };
    if (!fits()) {
        while (!fits() && fractionCount > 0 && digits % 10 == 0) {
            digits /= 10;
            --fractionCount;
        }
        if (!fits())
            return false;
    }
    const double quotient = double(std::int64_t(digits)) / powersOfTen[fractionCount];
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

// Reads the decimal from `at` to `last` through from_chars, which refuses a value out of float
// range, where sscanf gives infinity or zero. Returns `last`, or null when refused.
[[gnu::noinline]] const char* readWithFromChars(const char* at, const char* last, float& value)
{
    const char* const first = *at == '+' ? at + 1 : at; // from_chars takes no plus sign
    const std::from_chars_result result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last ? last : nullptr;
}

// Reads the exponent at `exponent`, [+-] digits ended by a blank or the end of the text, and then
// the whole decimal from `at` as readWithFromChars does.
[[gnu::noinline]] const char* readWithExponent(const char* at, const char* exponent, float& value)
{
    const char* p = exponent;
    if (*p == '+' || *p == '-')
        ++p;
    if (!isDigit(*p))
        return nullptr;
    while (isDigit(*p))
        ++p;
    if (*p != '\0' && !isBlank(*p))
        return nullptr;
    return readWithFromChars(at, p, value);
}

// Reads a plain decimal at `at` in NUL-ended text: [+-] digits [. digits] [e [+-] digits], at
// least one mantissa digit, ended by a blank or the end of the text. Anything that could read on
// differently (hex, inf, nan, a second point, a letter) is not plain. Decimals without an
// exponent, what files mostly hold, are divided out exactly where they can be; the rest goes
// through from_chars. Returns the end of the number, or null when it is not read here.
const char* readPlainFloat(const char* at, float& value)
{
    const char* p = at;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    std::uint64_t digits = 0;
    const char* const mantissa = p;
    p = readDigits(p, digits);
    int digitCount = int(p - mantissa);
    int fractionCount = 0;
    if (*p == '.') {
        const char* const fraction = ++p;
        p = readManyDigits(p, digits);
        fractionCount = int(p - fraction);
        digitCount += fractionCount;
    }
    if (digitCount == 0)
        return nullptr;
    if (*p != ' ' && *p != '\0') { // what mostly follows a number
        if (*p == 'e' || *p == 'E')
            return readWithExponent(at, p + 1, value);
        if (!isBlank(*p))
            return nullptr;
    }
    float quotient = 0;
    if (!exactQuotient(digits, digitCount, fractionCount, quotient))
        return readWithFromChars(at, p, value);
    value = negative ? -quotient : quotient;
    return p;
}

[[gnu::noinline, gnu::cold]] int scanFloatsWithLibrary(std::string_view text, int count,
                                                       float* slots)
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

// The text is read from a NUL-ended copy, so that no loop tests for its end. Numbers are stored as
// they are read: when one is not plain, sscanf reads the text again and stores the same bits for
// those before it.
int scanFloats(std::string_view text, int count, float* slots)
{
    if (text.size() > maxCopiedText)
        return scanFloatsWithLibrary(text, count, slots);
    char copy[maxCopiedText + 8];
    if (text.size() >= 16 && text.size() <= 32) { // most lines: two moves, which may overlap
        std::memcpy(copy, text.data(), 16);
        std::memcpy(copy + text.size() - 16, text.data() + text.size() - 16, 16);
    } else {
        std::memcpy(copy, text.data(), text.size());
    }
    const std::uint64_t zeros = 0;
    std::memcpy(copy + text.size(), &zeros, sizeof zeros);
    const char* at = copy;
    int read = 0;
    while (read < count) {
        if (*at == ' ') // mostly a single space before a digit or a sign
            ++at;
        if (!isDigit(*at) && *at != '-') {
            while (isBlank(*at))
                ++at;
            if (*at == '\0')
                break;
        }
        float value = 0;
        at = readPlainFloat(at, value);
        if (at == nullptr)
            return scanFloatsWithLibrary(text, count, slots);
        slots[read++] = value;
    }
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
