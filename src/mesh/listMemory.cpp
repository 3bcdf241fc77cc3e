// SPDX-License-Identifier: MIT
#include "mesh/listMemory.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

// Advises huge pages and hands out blocks, mapped from 64 KiB up and taken from the heap below
// that; unmapBlock picks the route again from the size alone, so it needs the byte count given to
// mapBlock.
void adviseHugePages(void* data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = std::uintptr_t(1) << 21;
    // Rounding inward keeps to whole pages: 1 MiB to 5 MiB gives 2 MiB to 4 MiB, and a range
    // holding none leaves end <= begin.
    const std::uintptr_t begin = (std::uintptr_t(data) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(hugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

namespace {

constexpr std::size_t smallestMappedBlock = std::size_t(1) << 16;

} // namespace

void* mapBlock(std::size_t bytes)
{
    if (bytes < smallestMappedBlock)
        return ::operator new(bytes);
    void* const block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

void unmapBlock(void* block, std::size_t bytes)
{
    if (bytes < smallestMappedBlock)
        ::operator delete(block);
    else
        ::munmap(block, bytes);
}
