// SPDX-License-Identifier: MIT
#pragma once
// The edits' widget: a QLineEdit that a screen reader reads whole and hears
// arrive on, with the interface it gives readers.

#include <QLineEdit>

class QAccessibleInterface;

class EditWidget : public QLineEdit {
public:
    explicit EditWidget(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// The interface readers get for a EditWidget (QtEditWidgetAccessible.cpp).
QAccessibleInterface* makeEditWidgetAccessible(EditWidget& edit);
