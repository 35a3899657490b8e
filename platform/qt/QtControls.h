#pragma once
// What the Qt parts of the controls share.

#include "../TForm.h"

#include <QWidget>

inline QWidget* windowOf(const TControl& control)
{
    return static_cast<QWidget*>(control.Parent()->Handle());
}

inline void placeWidget(QWidget& widget, const TControl& control)
{
    widget.setGeometry(control.Left, control.Top, control.Width, control.Height);
    widget.setVisible(control.Visible);
}

// Showing or hiding only when it changes: each call costs the window a re-layout.
inline void pushVisible(QWidget& widget, bool visible)
{
    if (widget.isHidden() == visible)
        widget.setVisible(visible);
}
