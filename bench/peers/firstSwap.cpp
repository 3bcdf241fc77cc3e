// SPDX-License-Identifier: MIT
// Preloaded into a viewer by the start-up comparison: when the first glXSwapBuffers has
// returned and the X server has the frame, writes the monotonic clock in nanoseconds to the file
// named by SKYVARN_FIRST_SWAP_FILE and ends the process at once.
#include <GL/glx.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using Swap = void (*)(Display*, GLXDrawable);
    const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (real != nullptr)
        real(display, drawable);
    XSync(display, False);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = std::getenv("SKYVARN_FIRST_SWAP_FILE");
    if (std::FILE* out = path != nullptr ? std::fopen(path, "w") : nullptr) {
        std::fprintf(out, "%lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(out);
    }
    _exit(real != nullptr ? 0 : 1);
}
