// SPDX-License-Identifier: MIT
#pragma once
// Watches a socket through the backend's watcher, with the rules that hold
// whatever the toolkit: a call never starts while another runs (a handler may
// run a nested event loop, and a datagram must not overtake the one it is
// handling), a watcher that wakes such a nested loop is disarmed until the
// call is over (so that the loop sleeps instead of waking again and again for
// the datagram that waits), a watch ended from inside its own call is
// destroyed only after that call, and once a call has failed (the error is
// ending the program) none follows.

#include "Backend.h"

class SocketWatch {
public:
    SocketWatch() = default;
    ~SocketWatch();
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;

    // Calls onReadable from the event loop while data waits on the socket.
    void start(std::intptr_t socket, std::function<void()> onReadable);
    void stop();

private:
    void readable();

    std::unique_ptr<backend::SocketWatcher> m_watcher;
    // Watchers stopped from inside their own call, destroyed once it is over.
    std::vector<std::unique_ptr<backend::SocketWatcher>> m_stopped;
    std::function<void()> m_onReadable;
    bool m_calling = false;
    bool m_disarmed = false; // by a nested loop's wake, until the call is over
    bool m_failed = false;
};
