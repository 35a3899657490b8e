// SPDX-License-Identifier: MIT
#include "QtEditWidget.h"

#include <QFocusEvent>

// The form's window, every edit's parent, has installed the interface readers
// get for it (installAccessibleRoles) before any edit is made.
EditWidget::EditWidget(QWidget* parent)
    : QLineEdit(parent)
{
}

void EditWidget::focusInEvent(QFocusEvent* event)
{
    // A line edit reached by the keyboard selects its text, in this handler;
    // Qt tells readers of the new focus only once the handler has returned.
    // Orca takes the caret's move that comes first for the focus's, moves to
    // the field silently and then ignores the focus as known: Tab is heard
    // as "tab" alone. So the text is selected just after, once the focus has
    // been told, and the reader says the field's name, role and text.
    Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent withoutSelecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelecting);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && !hasSelectedText())
                selectAll();
        },
        Qt::QueuedConnection);
}
