// SPDX-License-Identifier: MIT
// What a screen reader reads of a line edit, over the widget's public API.
//
// Qt's own interface for a QLineEdit answers a request for the text
// attributes at an offset with an empty run (from the offset to itself).
// Orca joins the runs it is given into spans of one language and speaks each
// span, so it reads the whole field one character short ("400" for "4000").
// This one answers with a single run over the whole text, which has no
// attributes of its own, and otherwise as Qt's does.

#include "QtEditWidget.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace {

class EditWidgetAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit EditWidgetAccessible(EditWidget& edit)
        : QAccessibleWidget(&edit, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Value)
            return edit().text();
        return QAccessibleWidget::text(which);
    }

    // A text a reader sets is the user's, and reported as typed.
    void setText(QAccessible::Text which, const QString& text) override
    {
        if (which != QAccessible::Value) {
            QAccessibleWidget::setText(which, text);
            return;
        }
        edit().selectAll();
        edit().insert(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit().isReadOnly();
        state.readOnly = edit().isReadOnly();
        state.selectableText = true;
        state.passwordEdit = edit().echoMode() != QLineEdit::Normal;
        return state;
    }

    // ---- Reading ----

    QString text(int startOffset, int endOffset) const override
    {
        auto range = clamped(startOffset, endOffset);
        if (!range)
            return {};
        return edit().text().mid(range->start, range->length);
    }

    int characterCount() const override { return static_cast<int>(edit().text().size()); }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        if (offset < 0 || offset > characterCount()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // ---- The caret and the selection ----

    int cursorPosition() const override { return edit().cursorPosition(); }
    void setCursorPosition(int position) override { edit().setCursorPosition(position); }

    int selectionCount() const override { return edit().hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit().hasSelectedText())
            return;
        *startOffset = edit().selectionStart();
        *endOffset = edit().selectionEnd();
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        auto range = clamped(startOffset, endOffset);
        if (selectionIndex == 0 && range)
            edit().setSelection(range->start, range->length);
    }

    // ---- Where characters are on the screen ----

    // The caret's place is known; another character's lies the text's advance
    // between the two away from it.
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset > characterCount())
            return {};
        const QString text = edit().text();
        QFontMetrics metrics(edit().font());
        QRect caret = edit().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        int x = caret.x() + metrics.horizontalAdvance(text.left(offset))
            - metrics.horizontalAdvance(text.left(edit().cursorPosition()));
        int width = offset < characterCount() ? metrics.horizontalAdvance(text.at(offset)) : 1;
        QRect rect(x, caret.y(), width, caret.height());
        return QRect(edit().mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        QPoint local = edit().mapFromGlobal(point);
        if (!edit().rect().contains(local))
            return -1;
        return edit().cursorPositionAt(local);
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit().setCursorPosition(endIndex);
        edit().setCursorPosition(startIndex);
    }

    // ---- Editing, as typing would: the program hears of it as typed ----

    void deleteText(int startOffset, int endOffset) override
    {
        // An empty range deletes nothing: del() on no selection would take
        // the character after the caret.
        auto range = clamped(startOffset, endOffset);
        if (!range || range->length == 0)
            return;
        edit().setSelection(range->start, range->length);
        edit().del();
    }

    void insertText(int offset, const QString& text) override
    {
        edit().setCursorPosition(offset);
        edit().insert(text);
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        auto range = clamped(startOffset, endOffset);
        if (!range)
            return;
        edit().setSelection(range->start, range->length);
        edit().insert(text);
    }

private:
    EditWidget& edit() const { return *static_cast<EditWidget*>(widget()); }

    struct Range {
        int start;
        int length;
    };
    // Offsets come from any accessibility client: a reversed range is nothing,
    // and the rest is held inside the text before the two are subtracted.
    std::optional<Range> clamped(int startOffset, int endOffset) const
    {
        if (startOffset > endOffset)
            return std::nullopt;
        const int count = characterCount();
        const int start = std::clamp(startOffset, 0, count);
        return Range { start, std::clamp(endOffset, 0, count) - start };
    }
};

} // namespace

QAccessibleInterface* makeEditWidgetAccessible(EditWidget& edit)
{
    return new EditWidgetAccessible(edit);
}
