// SPDX-License-Identifier: MIT
/* Preloaded into the program by the soak: counts the bytes of the program's live heap blocks,
 * apart for blocks under 16 KiB and for larger ones. The frame counter reads the counts after
 * every 50th buffer swap through skyvarnLiveHeap.
 *
 * Mesa's software rasterizer keeps a varying number of 16-128 KiB blocks for its scenes at any
 * one swap (a few MiB up or down, more so on a loaded machine), while the small blocks stay
 * within tens of KiB of their level once every state of the run was met: a leak of small blocks
 * shows in them at once. Every allocation call is wrapped; the block sizes come from
 * malloc_usable_size. Not for a sanitized program, whose runtime has an allocator of its own. */
#define _GNU_SOURCE
#include <errno.h>
#include <malloc.h>
#include <stddef.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void __libc_free(void*);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

enum { smallBlockLimit = 16384 };

static long smallBytes, largeBytes;

static void account(size_t size, long sign)
{
    long* total = size < smallBlockLimit ? &smallBytes : &largeBytes;
    __atomic_add_fetch(total, sign * (long)size, __ATOMIC_RELAXED);
}

static void* added(void* block)
{
    if (block)
        account(malloc_usable_size(block), +1);
    return block;
}

void skyvarnLiveHeap(long* small, long* large)
{
    *small = __atomic_load_n(&smallBytes, __ATOMIC_RELAXED);
    *large = __atomic_load_n(&largeBytes, __ATOMIC_RELAXED);
}

void* malloc(size_t size)
{
    return added(__libc_malloc(size));
}

void free(void* block)
{
    if (block)
        account(malloc_usable_size(block), -1);
    __libc_free(block);
}

void* calloc(size_t count, size_t size)
{
    return added(__libc_calloc(count, size));
}

void* realloc(void* block, size_t size)
{
    if (!block)
        return malloc(size);
    const size_t old = malloc_usable_size(block);
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0) { /* the old block is gone: moved, resized or freed */
        account(old, -1);
        added(moved);
    }
    return moved;
}

void* memalign(size_t alignment, size_t size)
{
    return added(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(size_t size)
{
    return memalign((size_t)sysconf(_SC_PAGESIZE), size);
}

void* pvalloc(size_t size)
{
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    return memalign(page, (size + page - 1) / page * page);
}
