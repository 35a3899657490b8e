// SPDX-License-Identifier: MIT
#include "EventGuard.h"

namespace {

// Keeps the one handler that receives the exceptions runGuarded catches, constructed on first use.
std::function<void(std::exception_ptr)>& unhandledErrorHandler()
{
    static std::function<void(std::exception_ptr)> handler;
    return handler;
}

} // namespace

void setUnhandledErrorHandler(std::function<void(std::exception_ptr)> handler)
{
    unhandledErrorHandler() = std::move(handler);
}

void reportUnhandledError(std::exception_ptr error) noexcept
{
    // Without an installed handler the error is dropped.
    if (auto& handler = unhandledErrorHandler())
        handler(std::move(error));
}
