// SPDX-License-Identifier: MIT
#include "QtControls.h"
#include "QtLineEdit.h"
#include "QtText.h"
#include "QtVisibleText.h"

namespace {

class EditPeer : public WidgetPeer<backend::EditPeer, LineEdit> {
public:
    EditPeer(QWidget* window, const backend::ControlPlace& place, std::function<void(AnsiString)> onTyped)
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

std::unique_ptr<backend::EditPeer> makeEdit(
    QWidget* window, const backend::ControlPlace& place, std::function<void(AnsiString)> onTyped)
{
    return std::make_unique<EditPeer>(window, place, std::move(onTyped));
}
