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
    if (m_calling || m_failed)
        return;
    // Any watcher stopped in an earlier call is off the stack by now.
    m_stopped.clear();
    m_calling = true;
    // The call may start a new watch, which replaces m_onReadable: call a copy.
    std::function<void()> call = m_onReadable;
    m_failed = !runGuarded(call);
    m_calling = false;
}
