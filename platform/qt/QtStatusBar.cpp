// SPDX-License-Identifier: MIT
#include "QtControls.h"
#include "QtFont.h"
#include "QtText.h"

#include <QStatusBar>

namespace {

class QtStatusBarPeer : public WidgetPeer<backend::StatusBarPeer, QStatusBar> {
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
