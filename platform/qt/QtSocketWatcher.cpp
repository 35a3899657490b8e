// SPDX-License-Identifier: MIT
#include "Backend.h"

#include <QSocketNotifier>

namespace {

// Runs a callback from Qt's event loop whenever a socket is readable, from construction on,
// pausing while the notifier is disabled.
class QtSocketWatcher : public backend::SocketWatcher {
public:
    QtSocketWatcher(std::intptr_t socket, std::function<void()> onReadable)
        : m_notifier(static_cast<qintptr>(socket), QSocketNotifier::Read)
    {
        // No context object is given, so the callback stays connected until m_notifier is
        // destroyed with this watcher.
        QObject::connect(&m_notifier, &QSocketNotifier::activated, std::move(onReadable));
    }

    void stop() override { m_notifier.setEnabled(false); }
    void disarm() override { m_notifier.setEnabled(false); }
    // Data that came in while disarmed and is still unread triggers the callback after this.
    void rearm() override { m_notifier.setEnabled(true); }

private:
    QSocketNotifier m_notifier;
};

} // namespace

std::unique_ptr<backend::SocketWatcher> backend::watchSocket(std::intptr_t socket, std::function<void()> onReadable)
{
    return std::make_unique<QtSocketWatcher>(socket, std::move(onReadable));
}
