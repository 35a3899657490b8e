// SPDX-License-Identifier: MIT
#include "Backend.h"
#include "UdpSocket.h"
#include "Win32MessageLoop.h"

namespace {

// The socket's receiver thread makes the socket's wake (UdpSocket::handle(), a
// synchronization timer) due while datagrams wait in its ring, and the message
// loop waits on it beside the window messages. Each time it is due, the core
// takes one batch; the loop then serves the windows (input, painting, timers)
// before the next. So the window stays served however fast datagrams come,
// and the GUI thread wakes once per batch, never once per datagram.
class Win32SocketWatcher : public backend::SocketWatcher {
public:
    Win32SocketWatcher(std::intptr_t socket, std::function<void()> onReadable)
        : m_socket(socket)
        , m_wait(std::make_unique<LoopWait>(reinterpret_cast<HANDLE>(socket), std::move(onReadable)))
    {
    }

    // The core destroys a watcher only outside its own call.
    ~Win32SocketWatcher() override { stop(); }

    void stop() override { m_wait.reset(); }

    // The loop leaves the event alone meanwhile: no call to the system.
    void disarm() override
    {
        if (m_wait)
            m_wait->setArmed(false);
    }
    // The core disarms only after a nested loop's wait took the wake's
    // signal, and no receive has run since to make it due again for the
    // datagrams that wait: made due here, at once, so that the loop takes them.
    void rearm() override
    {
        if (!m_wait)
            return;
        m_wait->setArmed(true);
        UdpSocket::wakeNow(m_socket);
    }

private:
    std::intptr_t m_socket; // the socket's wake, which outlives the watch
    std::unique_ptr<LoopWait> m_wait;
};

} // namespace

std::unique_ptr<backend::SocketWatcher> backend::watchSocket(std::intptr_t socket, std::function<void()> onReadable)
{
    return std::make_unique<Win32SocketWatcher>(socket, std::move(onReadable));
}
