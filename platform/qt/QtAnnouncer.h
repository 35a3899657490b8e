// SPDX-License-Identifier: MIT
#pragma once
// Tells a screen reader a short text at once, wherever the focus is.
//
// Orca speaks nothing of a change outside the focus that a program reports
// through Qt: neither a picture coming into view nor the status line's new
// name. What it does speak, focus or none, is a notification coming into
// view. The announcer is such a notification in the window, with no size:
// it takes the text as its name and comes into view again.

#include "QtAccessible.h"

#include <QTimer>
#include <QWidget>

class Announcer : public QWidget, public AccessibleRole {
public:
    // Announces the text through the window's announcer, made on first use.
    // Texts asked for in one turn of the event loop (one frame of the form)
    // make one announcement, of the last of them.
    static void announce(QWidget& window, const QString& text);

    QAccessible::Role accessibleRole() const override { return QAccessible::Notification; }

private:
    explicit Announcer(QWidget& window);
    void speak();

    QString m_pending;
    QTimer m_turn;
};
