// SPDX-License-Identifier: MIT
/* Test-only: preloaded into the program to prove that the soak catches a leak. Every buffer swap
 * allocates 256 bytes, fills them and drops them. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

static void* volatile lastBlock; /* only the last one stays reachable */

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static void (*real)(Display*, GLXDrawable);
    if (!real)
        real = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    void* block = malloc(256);
    if (block)
        memset(block, 0x5a, 256);
    lastBlock = block;
    real(display, drawable);
}
