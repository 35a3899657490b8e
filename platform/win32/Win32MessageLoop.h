// SPDX-License-Identifier: MIT
#pragma once
// The GUI thread's message loop, which waits at once on the window messages
// and on kernel events that parts of the backend hand it (a socket's "data
// waiting"), and serves them in turn: one call for an event that is set, then
// every message the queue holds, then the next wait.

#include <windows.h>

#include <functional>
#include <memory>

// While it lives, the loop calls onSet on the GUI thread whenever the event is
// set. The loop does not reset the event: onSet must (or must leave it unset),
// else it is called again at once. Destroying it from inside onSet is safe.
class LoopWait {
public:
    LoopWait(HANDLE event, std::function<void()> onSet);
    ~LoopWait();
    LoopWait(const LoopWait&) = delete;
    LoopWait& operator=(const LoopWait&) = delete;

    // While disarmed, the loop does not wait on the event, set or not.
    void setArmed(bool armed);

    struct Entry;

private:
    std::shared_ptr<Entry> m_entry;
};

// Runs until WM_QUIT.
void runMessageLoop();
