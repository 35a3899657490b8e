// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader is told a widget is, where Qt's guess for a plain
// QWidget ("client", read as a filler) is wrong: the form's window is a
// frame, a picture an image; and the edits' own interface (QtEditWidget.h).

#include <QAccessible>

class AccessibleRole {
public:
    virtual QAccessible::Role accessibleRole() const = 0;

protected:
    ~AccessibleRole() = default;
};

// Makes the toolkit ask widgets that are an AccessibleRole for their role,
// and give a EditWidget its own interface; call before any of them is shown.
void installAccessibleRoles();
