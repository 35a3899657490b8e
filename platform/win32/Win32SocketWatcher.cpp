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
        , m_event(WSACreateEvent())
    {
        // Every receive that leaves data waiting sets the event again, so it
        // is reset before a batch, never after: a datagram that came during
        // the batch still wakes the loop.
        m_wait = std::make_unique<LoopWait>(m_event, [event = m_event, onReadable = std::move(onReadable)] {
            WSAResetEvent(event);
            onReadable();
        });
        WSAEventSelect(m_socket, m_event, FD_READ);
    }

    // The core destroys a watcher only outside its own call.
    ~Win32SocketWatcher() override
    {
        stop();
        WSACloseEvent(m_event);
    }

    void stop() override
    {
        if (!m_wait)
            return;
        WSAEventSelect(m_socket, nullptr, 0);
        m_wait.reset();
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
