// SPDX-License-Identifier: MIT
#include "mesh/obj/listMemory.h"

#include <cstdint>

#include <sys/mman.h>

// Rounds the start up and the end down to multiples of 2 MiB, so that madvise covers only whole
// huge pages; a range holding none makes no call.
void adviseHugePages(void* data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = std::uintptr_t(1) << 21;
    const std::uintptr_t begin = (std::uintptr_t(data) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(hugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
