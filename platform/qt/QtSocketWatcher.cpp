#include "../Application.h"
#include "../SocketWatcher.h"

#include <QSocketNotifier>

namespace {

class QtSocketWatcher : public SocketWatcher {
public:
    QtSocketWatcher(std::intptr_t handle, std::function<void()> onReadable)
        : m_notifier(new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read))
    {
        QObject::connect(m_notifier, &QSocketNotifier::activated,
            [calling = m_calling, onReadable = std::move(onReadable)] {
                *calling = true;
                runGuarded(onReadable);
                *calling = false;
            });
    }

    ~QtSocketWatcher() override
    {
        m_notifier->setEnabled(false);
        // A handler that changes the port ends the watcher from inside its own
        // signal; the notifier must outlive that call.
        if (*m_calling)
            m_notifier->deleteLater();
        else
            delete m_notifier;
    }

private:
    std::shared_ptr<bool> m_calling = std::make_shared<bool>(false);
    QSocketNotifier* m_notifier;
};

} // namespace

std::unique_ptr<SocketWatcher> watchSocket(std::intptr_t handle, std::function<void()> onReadable)
{
    return std::make_unique<QtSocketWatcher>(handle, std::move(onReadable));
}
