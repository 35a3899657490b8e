// SPDX-License-Identifier: MIT
#include "Backend.h"
#include "Win32MessageLoop.h"

#include <winsock2.h>

namespace {

// Windows Sockets sets the watcher's event while data waits (WSAEventSelect),
// and the message loop waits on it beside the window messages. Each time it
// is set, the core reads one batch; the loop then serves the windows (input,
// painting, timers) before the next. So the socket is read as fast as a bare
// receive loop would, with no pause and no timer between batches, and the
// window stays served however fast datagrams come.
class Win32SocketWatcher : public backend::SocketWatcher {
public:
    Win32SocketWatcher(std::intptr_t socket, std::function<void()> onReadable)
        : m_socket(static_cast<SOCKET>(socket))
        // Auto-reset: the wait that wakes for it also resets it, which spares
        // a call to the system per batch. Every receive that leaves data
        // waiting sets it again, so a datagram that came during the batch
        // still wakes the loop.
        , m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
        m_wait = std::make_unique<LoopWait>(m_event, std::move(onReadable));
        WSAEventSelect(m_socket, m_event, FD_READ);
    }

    // The core destroys a watcher only outside its own call.
    ~Win32SocketWatcher() override
    {
        stop();
        CloseHandle(m_event);
    }

    void stop() override
    {
        if (!m_wait)
            return;
        WSAEventSelect(m_socket, nullptr, 0);
        m_wait.reset();
    }

    // The loop leaves the event alone meanwhile: no call to the system.
    void disarm() override
    {
        if (m_wait)
            m_wait->setArmed(false);
    }
    // The core disarms only after a nested loop's wait took the event's
    // signal, and no receive has run since to set it again for the data that
    // waits: set here, so that the loop reads it.
    void rearm() override
    {
        if (!m_wait)
            return;
        m_wait->setArmed(true);
        SetEvent(m_event);
    }

private:
    SOCKET m_socket;
    WSAEVENT m_event;
    std::unique_ptr<LoopWait> m_wait;
};

} // namespace

std::unique_ptr<backend::SocketWatcher> backend::watchSocket(std::intptr_t socket, std::function<void()> onReadable)
{
    return std::make_unique<Win32SocketWatcher>(socket, std::move(onReadable));
}
