// SPDX-License-Identifier: MIT
// Number reading for OBJ lines that gives exactly what sscanf's "%f" and "%i" give, fast for the
// plain decimal forms real files use and through sscanf itself for anything else.
#pragma once

#include <string_view>

// Reads the plain decimal at `at`: one to nine digits, the first not 0, so that the number cannot
// overflow an int and reads the same under every base rule of "%i". Returns the end of the digits
// read, which is `at` itself when no such number starts there; a tenth digit is not read. Inline,
// as face lines call it for every part of every corner.
inline const char* readPlainInteger(const char* at, const char* end, int& value)
{
    constexpr long maxPlainDigits = 9;
    if (at == end || *at < '1' || *at > '9')
        return at;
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
