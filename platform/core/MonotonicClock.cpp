// SPDX-License-Identifier: MIT
#include "MonotonicClock.h"

#include <atomic>

namespace {

// Supplies the time from an injected source if there is one, otherwise from the system's counter.
// Being atomic, the source can be swapped while other threads read the time.
std::atomic<MonotonicClock::Source> injectedSource { nullptr };

} // namespace

MonotonicClock::time_point MonotonicClock::now() noexcept
{
    Source source = injectedSource.load(std::memory_order_relaxed);
    return time_point(source ? source() : systemMonotonicTime());
}

void MonotonicClock::setSource(Source source) noexcept
{
    injectedSource.store(source, std::memory_order_relaxed);
}
