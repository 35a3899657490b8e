// SPDX-License-Identifier: MIT
// The monotonic counter on POSIX: CLOCK_MONOTONIC, which setting the wall
// clock or NTP's steps never move.
#include "MonotonicTime.h"

#include <time.h>

std::chrono::nanoseconds systemMonotonicTime() noexcept
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
