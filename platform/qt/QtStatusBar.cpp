// SPDX-License-Identifier: MIT
#include "QtControls.h"
#include "QtFont.h"
#include "QtText.h"

#include <QEvent>
#include <QStatusBar>

namespace {

// A status line whose text keeps the scheme's full text colour when the
// window is not active. GTK's schemes, as Qt takes them, give text in an
// inactive window a mid grey (146, 149, 149 on 250, 249, 248 in the light
// one, 145, 145, 144 on 50, 50, 50 in the dark one), and the status line is
// the one control drawn in it: the fields and their labels keep their
// colour. The window is usually inactive while it is watched, the datagrams
// sent from another.
class StatusLine : public QStatusBar {
public:
    explicit StatusLine(QWidget* parent)
        : QStatusBar(parent)
    {
        keepTextColour();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QStatusBar::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            keepTextColour();
    }

private:
    // Setting the palette sends another change, which then finds nothing to do.
    void keepTextColour()
    {
        QPalette own = palette();
        const QColor active = own.color(QPalette::Active, QPalette::WindowText);
        if (own.color(QPalette::Inactive, QPalette::WindowText) == active)
            return;
        own.setColor(QPalette::Inactive, QPalette::WindowText, active);
        setPalette(own);
    }
};

class QtStatusBarPeer : public WidgetPeer<backend::StatusBarPeer, StatusLine> {
public:
    QtStatusBarPeer(backend::WindowPeer& window, const backend::ControlPlace& place)
        : WidgetPeer(window, place)
    {
        widget().setSizeGripEnabled(true);
        // The system draws the status line in its own font, not the form's.
        widget().setFont(systemFont("QStatusBar", formPixelsPerInch(window)));
    }

    void setText(std::string_view text) override { widget().showMessage(toQString(text)); }
};

} // namespace

std::unique_ptr<backend::StatusBarPeer> backend::makeStatusBar(WindowPeer& window, const ControlPlace& place)
{
    return std::make_unique<QtStatusBarPeer>(window, place);
}
