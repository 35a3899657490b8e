// SPDX-License-Identifier: MIT
#pragma once
// The X display under the toolkit: whether there is one to start on, whether
// it is still there, and a window's short name for the task bar.

#include <string>

class QWidget;
struct xcb_connection_t;

// The toolkit's connection to the X server; nullptr off X11.
xcb_connection_t* x11Connection();

// Asks whether QApplication could open the X display, with a connection of
// its own that it keeps until it is destroyed. Keep it until the toolkit has
// connected: an X server whose last client leaves resets itself, and a
// connection made during the reset waits for it (tens of milliseconds where
// nothing else is connected, as on a bare Xvfb).
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // The display that QApplication would fail to open ("" when it would
    // open, or when the toolkit's platform is not X11's).
    const std::string& unreachableDisplay() const { return m_unreachable; }

private:
    xcb_connection_t* m_connection = nullptr;
    std::string m_unreachable;
};

// The X server went away under the running program (a log-out, a closed
// remote session).
bool displayLost();

// Sets WM_ICON_NAME and _NET_WM_ICON_NAME of the shown window to the title
// (UTF-8); nothing off X11.
void setIconName(QWidget& window, const std::string& title);
