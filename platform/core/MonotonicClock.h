// SPDX-License-Identifier: MIT
#pragma once
// A clock that only moves forward, whatever happens to the wall clock: frame
// and batch timing measure intervals with it. std::chrono::steady_clock is not
// enough on every build: with mingw-w64's win32 thread model libstdc++ reads
// it from the wall clock, so a clock set back an hour would hold the display
// for an hour. The system's counter is MonotonicTime.h's.

#include "MonotonicTime.h"

#include <chrono>

struct MonotonicClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<MonotonicClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;

    // Test seam: tests put their own time source in place of the system's
    // counter, to step the time as a broken clock would; nullptr puts the
    // system's back.
    using Source = duration (*)();
    static void setSource(Source source) noexcept;
};
