// SPDX-License-Identifier: MIT
#include "QtControls.h"
#include "QtText.h"

#include <QLabel>

namespace {

class QtLabelPeer : public WidgetPeer<backend::LabelPeer, QLabel> {
public:
    QtLabelPeer(backend::WindowPeer& window, const backend::ControlPlace& place)
        : WidgetPeer(window, place)
    {
        widget().setTextFormat(Qt::PlainText);
        // The caption starts at the label's top left corner, as its size was measured.
        widget().setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    void setCaption(std::string_view caption) override { widget().setText(toQString(caption)); }

    // A reader finds the control labelled by the label (and Qt would name it
    // by the caption, were it not named already).
    void setFocusControl(backend::ControlPeer& control) override
    {
        widget().setBuddy(static_cast<QWidget*>(control.handle()));
    }
};

} // namespace

std::unique_ptr<backend::LabelPeer> backend::makeLabel(WindowPeer& window, const ControlPlace& place)
{
    return std::make_unique<QtLabelPeer>(window, place);
}
