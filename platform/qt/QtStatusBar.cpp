#include "../TStatusBar.h"
#include "QtControls.h"
#include "QtFont.h"
#include "QtText.h"

#include <QEvent>
#include <QStatusBar>

// Keeps itself along the bottom edge of its window at the window's full width.
struct TStatusBar::Peer : QStatusBar {
    explicit Peer(QWidget* window) : QStatusBar(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            followWindow();
        return false;
    }

    void followWindow()
    {
        QWidget* window = parentWidget();
        setGeometry(0, window->height() - height(), window->width(), height());
    }
};

TStatusBar::TStatusBar(TComponent* owner) : TControl(owner) {}
TStatusBar::~TStatusBar() = default;

void TStatusBar::createPeer()
{
    m_peer = std::make_unique<Peer>(windowOf(*this));
    m_peer->setFocusPolicy(Qt::NoFocus);
    m_peer->setSizeGripEnabled(true);
    // The system draws the status line in its own font, not the form's.
    m_peer->setFont(systemFont("QStatusBar", Parent()->PixelsPerInch));
    placeWidget(*m_peer, *this);
    m_peer->followWindow();
}

void* TStatusBar::Handle() const
{
    return m_peer.get();
}

void TStatusBar::pushState()
{
    m_peer->showMessage(toQString(SimpleText.get()));
    pushVisible(*m_peer, Visible);
}
