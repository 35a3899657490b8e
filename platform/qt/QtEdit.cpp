// SPDX-License-Identifier: MIT
#include "QtControls.h"
#include "QtEditWidget.h"
#include "QtText.h"
#include "QtVisibleText.h"

namespace {

class QtEditPeer : public WidgetPeer<backend::EditPeer, EditWidget> {
public:
    QtEditPeer(backend::WindowPeer& window, const backend::ControlPlace& place, std::function<void(AnsiString)> onTyped)
        : WidgetPeer(window, place)
        , m_pictures(controlPicturesOf(widget().font()))
    {
        QObject::connect(&widget(), &QLineEdit::textEdited,
            [onTyped = std::move(onTyped)](const QString& typed) { onTyped(fromQString(typed)); });
    }

    // Control bytes show as symbols; a text the program set shows its start,
    // where a line edit would otherwise scroll to the end.
    void setText(std::string_view text) override
    {
        widget().setText(toVisibleQString(text, m_pictures));
        widget().setCursorPosition(0);
    }

private:
    ControlPictures m_pictures; // of the window's font, which the edit keeps
};

} // namespace

std::unique_ptr<backend::EditPeer> backend::makeEdit(
    WindowPeer& window, const ControlPlace& place, std::function<void(AnsiString typed)> onTyped)
{
    return std::make_unique<QtEditPeer>(window, place, std::move(onTyped));
}
