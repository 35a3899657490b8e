#include "../TImage.h"
#include "QtControls.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

struct TImage::Peer : QWidget {
    using QWidget::QWidget;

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
    pushVisible(*m_peer, Visible);
}
