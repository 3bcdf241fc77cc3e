// Number reading for OBJ lines that gives exactly what sscanf's "%f" and "%i" give, fast for the
// plain decimal forms real files use and through sscanf itself for anything else.
#pragma once

#include <string_view>

// Reads up to `count` (1 to 3) numbers from `text` as sscanf(text, " %f %f %f") would, storing
// each into slots[0], slots[1], ... in turn. Reading stops at the first number that is missing or
// cannot be read; that slot and the later ones keep their values. `text` may hold no NUL. Returns
// the count of numbers stored.
int scanFloats(std::string_view text, int count, float* slots);

// Reads one integer from `text` as sscanf(text, "%i", &value) would (sign, decimal, octal after a
// leading 0, hexadecimal after 0x). Returns false, leaving value untouched, when none is there.
bool scanInteger(std::string_view text, int& value);
