// SPDX-License-Identifier: MIT
// The monotonic counter on Windows: the performance counter, which runs on
// from boot whatever the wall clock does (libstdc++'s steady_clock on this
// thread model reads the wall clock instead).
#include "MonotonicTime.h"

#include <cstdint>
#include <windows.h>

std::chrono::nanoseconds systemMonotonicTime() noexcept
{
    // The counter's rate is fixed at boot; Windows XP and later never fail these calls.
    static const std::int64_t frequency = [] {
        LARGE_INTEGER rate;
        QueryPerformanceFrequency(&rate);
        return static_cast<std::int64_t>(rate.QuadPart);
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    // Whole seconds and the rest apart, so that the product never overflows.
    const std::int64_t ticks = count.QuadPart;
    const std::int64_t seconds = ticks / frequency;
    const std::int64_t rest = ticks % frequency;
    return std::chrono::seconds(seconds) + std::chrono::nanoseconds(rest * 1'000'000'000 / frequency);
}
