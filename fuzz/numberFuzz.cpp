// SPDX-License-Identifier: MIT
// Differential check of the loader's number reading against sscanf itself: for any text the
// fast float and integer readers must store exactly the bits sscanf stores, and read as many.
#include "mesh/obj/numbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int scanFloatsWithLibrary(const char* text, int count, float* slots)
{
    int read = 0;
    if (count == 1)
        read = std::sscanf(text, " %f", &slots[0]);
    else if (count == 2)
        read = std::sscanf(text, " %f %f", &slots[0], &slots[1]);
    else
        read = std::sscanf(text, " %f %f %f", &slots[0], &slots[1], &slots[2]);
    return read < 0 ? 0 : read;
}

[[noreturn]] void mismatch(const std::string& text, const char* what)
{
    std::fprintf(stderr, "numberFuzz: %s differs from sscanf on \"%s\"\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str())); // lines reach the readers cut at their first NUL

    for (int count = 1; count <= 3; ++count) {
        float fast[3] = {1.25f, -2.5f, 3.75f};
        float library[3] = {1.25f, -2.5f, 3.75f};
        const int fastRead = scanFloats(text, count, fast);
        const int libraryRead = scanFloatsWithLibrary(text.c_str(), count, library);
        if (fastRead != libraryRead || std::memcmp(fast, library, sizeof fast) != 0)
            mismatch(text, "scanFloats");
    }

    int fast = 77;
    int library = 77;
    const bool fastRead = scanInteger(text, fast);
    const bool libraryRead = std::sscanf(text.c_str(), "%i", &library) == 1;
    if (fastRead != libraryRead || fast != library)
        mismatch(text, "scanInteger");
    return 0;
}
