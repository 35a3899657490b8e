// SPDX-License-Identifier: MIT
#pragma once
// The system's monotonic counter, which the sockets library of each system
// provides beside UdpSocket (CLOCK_MONOTONIC on POSIX, the performance
// counter on Windows). The core reads it through MonotonicClock.

#include <chrono>

// Nanoseconds since some fixed moment; setting the wall clock never moves it.
std::chrono::nanoseconds systemMonotonicTime() noexcept;
