// SPDX-License-Identifier: MIT
#include "SocketWatch.h"

#include "EventGuard.h"

SocketWatch::~SocketWatch()
{
    stop();
}

void SocketWatch::start(std::intptr_t socket, std::function<void()> onReadable)
{
    stop();
    m_onReadable = std::move(onReadable);
    m_watcher = backend::watchSocket(socket, [this] { readable(); });
    // A watch started from inside a call waits, as the one it replaced did,
    // until the call is over.
    if (m_calling)
        m_watcher->disarm();
}

void SocketWatch::stop()
{
    if (!m_watcher)
        return;
    m_watcher->stop();
    if (m_calling)
        m_stopped.push_back(std::move(m_watcher));
    else
        m_watcher.reset();
}

void SocketWatch::readable()
{
    if (m_calling || m_failed || !m_watcher)
        return;
    // Any watcher stopped in an earlier call is off the stack by now.
    m_stopped.clear();
    m_calling = true;
    m_watcher->disarm();
    // The call may start a new watch, which replaces m_onReadable: call a copy.
    std::function<void()> call = m_onReadable;
    m_failed = !runGuarded(call);
    m_calling = false;
    // The watch now running, the same or a new one; none after a failure,
    // which is ending the program.
    if (m_watcher && !m_failed)
        m_watcher->rearm();
}
