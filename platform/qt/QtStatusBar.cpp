// SPDX-License-Identifier: MIT
#include "QtControls.h"
#include "QtFont.h"
#include "QtText.h"

#include <QStatusBar>

namespace {

class StatusBarPeer : public WidgetPeer<backend::StatusBarPeer, QStatusBar> {
public:
    StatusBarPeer(QWidget* window, const backend::ControlPlace& place, int pixelsPerInch)
        : WidgetPeer(window, place)
    {
        widget().setSizeGripEnabled(true);
        // The system draws the status line in its own font, not the form's.
        widget().setFont(systemFont("QStatusBar", pixelsPerInch));
    }

    void setText(std::string_view text) override { widget().showMessage(toQString(text)); }
};

} // namespace

std::unique_ptr<backend::StatusBarPeer> makeStatusBar(
    QWidget* window, const backend::ControlPlace& place, int pixelsPerInch)
{
    return std::make_unique<StatusBarPeer>(window, place, pixelsPerInch);
}
