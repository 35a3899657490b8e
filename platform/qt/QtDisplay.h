// SPDX-License-Identifier: MIT
#pragma once
// The X display under the toolkit: whether there is one to start on, whether
// it is still there, and a window's short name for the task bar.

#include <string>

class QWidget;
struct xcb_connection_t;

// The toolkit's connection to the X server; nullptr off X11.
xcb_connection_t* x11Connection();

// The display that QApplication would fail to open ("" when it would open,
// or when the toolkit's platform is not X11's).
std::string unreachableDisplay();

// The X server went away under the running program (a log-out, a closed
// remote session).
bool displayLost();

// Sets WM_ICON_NAME and _NET_WM_ICON_NAME of the shown window; nothing off X11.
void setIconName(QWidget& window, const std::string& ansiTitle);
