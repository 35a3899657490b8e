// SPDX-License-Identifier: MIT
#pragma once
// Calls that come from the event loop (a datagram, a frame, a close request)
// run through here. An exception one raises goes to the handler the
// application object installed, instead of unwinding through the toolkit.

#include <exception>
#include <functional>

// Installed once, by the application object.
void setUnhandledErrorHandler(std::function<void(std::exception_ptr)> handler);
void reportUnhandledError(std::exception_ptr error) noexcept;

// Runs the call; returns false when it raised an exception, which has been reported.
template <class Call> bool runGuarded(Call&& call) noexcept
{
    try {
        call();
        return true;
    } catch (...) {
        reportUnhandledError(std::current_exception());
        return false;
    }
}
