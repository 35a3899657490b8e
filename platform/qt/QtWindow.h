// SPDX-License-Identifier: MIT
#pragma once
// What a control's peer needs of the form's window it is made in (QtWindow.cpp).

#include "Backend.h"

class QWidget;

// The window's widget, which its controls' widgets are children of.
QWidget& formWidget(backend::WindowPeer& window);

// The screen's resolution the window was made for, in which the system's own
// fonts are sized.
int formPixelsPerInch(const backend::WindowPeer& window);
