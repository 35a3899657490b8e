// SPDX-License-Identifier: MIT
#include "QtAnnouncer.h"

void Announcer::announce(QWidget& window, const QString& text)
{
    // The class has no meta-object of its own, which findChild would need.
    Announcer* announcer = nullptr;
    for (QObject* child : window.children()) {
        if ((announcer = dynamic_cast<Announcer*>(child)))
            break;
    }
    if (!announcer)
        announcer = new Announcer(window); // owned by the window
    announcer->m_pending = text;
    if (!announcer->m_turn.isActive())
        announcer->m_turn.start();
}

Announcer::Announcer(QWidget& window)
    : QWidget(&window)
{
    installAccessibleRoles();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    QObject::connect(&m_turn, &QTimer::timeout, [this] { speak(); });
}

void Announcer::speak()
{
    setAccessibleName(m_pending);
    // Out of view and into it again: the reader hears of it coming into view.
    hide();
    show();
}
