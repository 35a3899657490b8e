// SPDX-License-Identifier: MIT
#include "QtAccessible.h"
#include "QtAnnouncer.h"
#include "QtControls.h"
#include "RgbImage.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// A reader finds it as an image, not as Qt's filler for a plain QWidget.
class PictureWidget : public QWidget, public AccessibleRole {
public:
    PictureWidget(const RgbImage& picture, QWidget* window)
        : QWidget(window)
    {
        installAccessibleRoles();
        if (picture.width > 0) {
            QImage image(
                picture.pixels.data(), picture.width, picture.height, picture.width * 3, QImage::Format_RGB888);
            m_pixmap = QPixmap::fromImage(image); // copies, so the picture may go
        }
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

class QtImagePeer : public WidgetPeer<backend::ImagePeer, PictureWidget> {
public:
    using WidgetPeer::WidgetPeer;

    // A named picture that comes into view (the bulb lit or put out) is
    // announced by its name, as a person sees it change wherever they look.
    void setVisible(bool visible) override
    {
        WidgetPeer::setVisible(visible);
        if (visible && !widget().accessibleName().isEmpty())
            Announcer::announce(*widget().parentWidget(), widget().accessibleName());
    }
};

} // namespace

std::unique_ptr<backend::ImagePeer> backend::makeImage(
    WindowPeer& window, const ControlPlace& place, const RgbImage& picture)
{
    return std::make_unique<QtImagePeer>(window, place, picture);
}
