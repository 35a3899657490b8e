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
    if (m_failed || !m_watcher)
        return;
    if (m_calling) {
        // An event loop nested in the call: what waits is announced once the
        // call is over, and the watcher sleeps until then rather than wake
        // this loop again and again. Disarmed only now, as arming costs the
        // toolkit work (Qt registers the socket anew), which most calls need not pay.
        m_watcher->disarm();
        m_disarmed = true;
        return;
    }
    // Any watcher stopped in an earlier call is off the stack by now.
    m_stopped.clear();
    m_calling = true;
    // The call may start a new watch, which replaces m_onReadable: call a copy.
    std::function<void()> call = m_onReadable;
    m_failed = !runGuarded(call);
    m_calling = false;
    // The watch now running, the same or a new one; none after a failure,
    // which is ending the program.
    if (m_disarmed && m_watcher && !m_failed)
        m_watcher->rearm();
    m_disarmed = false;
}
