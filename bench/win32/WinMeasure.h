// SPDX-License-Identifier: MIT
#pragma once
// What the Windows receivers of the benchmark report of themselves: when their
// first and last datagram came, on the system's high-resolution clock. The
// driver on Linux measures the rest from outside (CPU, memory, answer times).

#include <windows.h>

#include <cstdint>
#include <cstdio>

inline std::int64_t counterNs()
{
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / frequency * 1'000'000'000 + now.QuadPart % frequency * 1'000'000'000 / frequency;
}

// A receiver is done when no datagram came for this long after the first one:
// long enough that a window stalled by a busy machine in the middle of a
// flood does not end its count early (stalls of 0.7 s were seen at a load
// average of 25 on two cores).
constexpr std::int64_t kQuietNs = 2'000'000'000;
// Nor does it wait longer than this for a first one.
constexpr std::int64_t kWaitLimitNs = 60'000'000'000;

struct WinReceiverCount {
    unsigned long long received = 0;
    std::int64_t firstNs = 0;
    std::int64_t lastNs = 0;

    void note()
    {
        std::int64_t now = counterNs();
        if (!received++)
            firstNs = now;
        lastNs = now;
    }

    bool done(std::int64_t readyNs) const
    {
        std::int64_t now = counterNs();
        return received ? now - lastNs > kQuietNs : now - readyNs > kWaitLimitNs;
    }

    void print() const
    {
        std::printf("received %llu first %lld last %lld\n", received, static_cast<long long>(firstNs),
            static_cast<long long>(lastNs));
        std::fflush(stdout);
    }
};

inline void printReady()
{
    std::printf("ready\n");
    std::fflush(stdout);
}
