// SPDX-License-Identifier: MIT
/* Preloaded into the program by the whole-program tests: wraps the buffer swap.
 * - SKYVARN_FRAME_FILE names a file whose first 8 bytes hold the number of swaps so far, updated
 *   after every swap (the tests wait for frames with it).
 * - SKYVARN_FRAME_LOG names a file to which every 50th swap appends
 *   "frames resident_kib small_bytes large_bytes", read right after the swap, the same point of
 *   every frame: the resident size and, when heapCounter.c is preloaded too, the live heap in
 *   blocks under 16 KiB and in larger ones (-1 without it).
 * - dlclose does nothing, so every library stays loaded until the leak check at exit: Mesa's
 *   driver is otherwise unloaded first, and a leak it allocated is then shown at addresses that
 *   belong to whatever library was mapped there later (libc, libubsan, libgcc_s), where the
 *   report filter can no longer tell it from ours. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static uint64_t frames;
static volatile uint64_t* shared;

static long residentKib(void)
{
    long pages = 0, resident = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = -1;
    fclose(statm);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

static void publish(void)
{
    static int tried;
    if (!tried) {
        tried = 1;
        const char* path = getenv("SKYVARN_FRAME_FILE");
        int fd = path ? open(path, O_RDWR) : -1;
        if (fd >= 0) {
            void* map = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (map != MAP_FAILED)
                shared = map;
            close(fd);
        }
    }
    if (shared)
        *shared = frames;
}

static void logSample(void)
{
    const char* path = getenv("SKYVARN_FRAME_LOG");
    if (!path)
        return;
    static void (*liveHeap)(long*, long*);
    if (!liveHeap)
        liveHeap = (void (*)(long*, long*))dlsym(RTLD_DEFAULT, "skyvarnLiveHeap");
    long small = -1, large = -1;
    if (liveHeap)
        liveHeap(&small, &large);
    FILE* log = fopen(path, "a");
    if (!log)
        return;
    fprintf(log, "%lu %ld %ld %ld\n", (unsigned long)frames, residentKib(), small, large);
    fclose(log);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static void (*real)(Display*, GLXDrawable);
    if (!real)
        real = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    ++frames;
    if (frames % 50 == 0)
        logSample();
    publish();
}

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
