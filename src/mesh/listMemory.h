// SPDX-License-Identifier: MIT
// Room for the model's long lists: reserved once, before they are filled, and backed by huge
// pages where the system offers them, so that filling them takes a page fault per 2 MiB instead
// of one per 4 KiB.
#pragma once

#include <cstddef>
#include <vector>

// Asks for huge pages under the whole 2 MiB pages of [data, data + bytes); a hint, which changes
// nothing but speed and is ignored where the system has none.
void adviseHugePages(void* data, std::size_t bytes);

// Reserves room for `count` elements (memory that is never written is never mapped) and advises
// huge pages for it.
template <class T> void reserveLarge(std::vector<T>& list, std::size_t count)
{
    if (count <= list.capacity())
        return;
    list.reserve(count);
    adviseHugePages(list.data(), list.capacity() * sizeof(T));
}

// Maps every large block straight from the system and unmaps it when freed, so that lists that
// live only while a file is read give their memory back at once instead of leaving it in the
// heap; small blocks, which the system would map a page each for, come from the heap.
void* mapBlock(std::size_t bytes); // throws std::bad_alloc when the system has no room
void unmapBlock(void* block, std::size_t bytes);

template <class T> struct MappedAllocator {
    using value_type = T;

    MappedAllocator() = default;
    template <class U> MappedAllocator(const MappedAllocator<U>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(mapBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { unmapBlock(block, count * sizeof(T)); }

    friend bool operator==(const MappedAllocator&, const MappedAllocator&) { return true; }
    friend bool operator!=(const MappedAllocator&, const MappedAllocator&) { return false; }
};

template <class T> using MappedList = std::vector<T, MappedAllocator<T>>;
