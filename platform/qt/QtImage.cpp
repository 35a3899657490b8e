#include "../TImage.h"
#include "QtAccessible.h"
#include "QtControls.h"
#include "QtText.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

// A reader finds the picture as an image named by its Hint; showing or hiding
// it is announced by the toolkit (AT-SPI's "showing" state).
struct TImage::Peer : QWidget, AccessibleRole {
    using QWidget::QWidget;

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, pixmap);
    }

    QPixmap pixmap;
};

TImage::TImage(TComponent* owner) : TControl(owner) {}
TImage::~TImage() = default;

void TImage::createPeer()
{
    installAccessibleRoles();
    m_peer = std::make_unique<Peer>(windowOf(*this));
    m_peer->setFocusPolicy(Qt::NoFocus);
    if (Picture.width > 0) {
        QImage image(Picture.pixels.data(), Picture.width, Picture.height, Picture.width * 3, QImage::Format_RGB888);
        m_peer->pixmap = QPixmap::fromImage(image); // copies, so the picture may go
    }
    placeWidget(*m_peer, *this);
}

void* TImage::Handle() const
{
    return m_peer.get();
}

void TImage::pushState()
{
    QString name = toQString(Hint.get());
    if (name != m_peer->accessibleName())
        m_peer->setAccessibleName(name); // announces the new name
    pushVisible(*m_peer, Visible);
}
