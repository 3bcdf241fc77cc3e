// SPDX-License-Identifier: MIT
// A steady clock started during static initialisation, so readings start near zero.
#include "frame/clock.h"

#include <chrono>
#include <thread>

namespace {

const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

} // namespace

int elapsedMilliseconds()
{
    const auto elapsed = std::chrono::steady_clock::now() - programStart;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void sleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
