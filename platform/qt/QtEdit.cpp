#include "QtControls.h"
#include "QtText.h"

#include <QLineEdit>

namespace {

class EditPeer : public WidgetPeer<backend::EditPeer, QLineEdit> {
public:
    EditPeer(QWidget* window, const backend::ControlPlace& place, std::function<void(AnsiString)> onTyped)
        : WidgetPeer(window, place)
    {
        QObject::connect(&widget(), &QLineEdit::textEdited,
            [onTyped = std::move(onTyped)](const QString& typed) { onTyped(fromQString(typed)); });
    }

    void setText(std::string_view text) override
    {
        QString shown = toQString(text);
        if (shown != widget().text())
            widget().setText(shown);
    }
};

} // namespace

std::unique_ptr<backend::EditPeer> makeEdit(QWidget* window, const backend::ControlPlace& place,
    std::function<void(AnsiString)> onTyped)
{
    return std::make_unique<EditPeer>(window, place, std::move(onTyped));
}
