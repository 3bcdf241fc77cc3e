// Plain decimals are converted with from_chars, which rounds correctly as sscanf does; every form
// the fast path does not fully recognise goes back to sscanf, so the two never disagree.
#include "mesh/objNumbers.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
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

// A plain decimal: [+-] digits [. digits] [e [+-] digits], at least one mantissa digit, ended by
// a blank or the end of the text. Anything that could read on differently (hex, inf, nan, a
// second point, a letter) is not plain, and neither is a value out of float range, where
// from_chars refuses and sscanf gives infinity or zero.
bool readPlainFloat(const char*& at, const char* end, float& value)
{
    const char* p = at;
    if (*p == '+' || *p == '-')
        ++p;
    const char* mantissa = p;
    p = skipDigits(p, end);
    int digitCount = int(p - mantissa);
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        p = skipDigits(p, end);
        digitCount += int(p - fraction);
    }
    if (digitCount == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char* exponent = p;
        p = skipDigits(p, end);
        if (p == exponent)
            return false;
    }
    if (p < end && !isBlank(*p))
        return false;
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
