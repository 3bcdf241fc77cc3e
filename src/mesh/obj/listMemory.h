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
