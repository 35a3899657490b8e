// SPDX-License-Identifier: MIT
#include "EventGuard.h"

namespace {

// Never destroyed: a handler may still fail while the forms go, and on
// Windows they go after the statics.
std::function<void(std::exception_ptr)>& unhandledErrorHandler()
{
    static auto& handler = *new std::function<void(std::exception_ptr)>();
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
