// SPDX-License-Identifier: MIT
// Built into every test program with a GL context: dlclose does nothing, so every library stays
// loaded until the sanitizer's leak check at exit. Mesa's driver is otherwise unloaded first,
// and a block it leaks is then shown at addresses of whatever library was mapped there later
// (libc, say), where the report filter can no longer tell it from the program's own.
extern "C" int dlclose(void* handle)
{
    static_cast<void>(handle);
    return 0;
}
