// SPDX-License-Identifier: MIT
#pragma once
// The display under the toolkit, X11's or a Wayland compositor's: whether
// there is one to start on, whether it is still there, and a window's short
// name for the task bar.

#include <string>

class QWidget;
struct xcb_connection_t;

// The toolkit's connection to the X server; nullptr off X11.
xcb_connection_t* x11Connection();

// Asks whether QApplication could start on the platform it will choose, trying
// the platforms in the toolkit's own order: those QT_QPA_PLATFORM names, else
// Wayland first where a Wayland session is named (WAYLAND_DISPLAY set, or
// XDG_SESSION_TYPE=wayland), then X11. A platform later in that order is not
// asked when an earlier one answers, so that a compositor that starts Xwayland
// on demand starts none for the probe.
//
// It connects to what answers and keeps the connection until it is destroyed:
// an X server whose last client leaves resets itself, and a connection made
// during the reset waits for it (tens of milliseconds where nothing else is
// connected, as on a bare Xvfb). Keep it until the toolkit has connected.
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // Why QApplication would start on no platform, in one line without the
    // program's name ("cannot open the display \":99\""); "" when it would
    // start, or when the platform it takes is one the probe cannot ask.
    const std::string& failure() const { return m_failure; }

    // Hands the connection to the compositor over to watchCompositor().
    int takeCompositorConnection();

private:
    bool tryX11(std::string& reason);
    bool tryWayland(const std::string& platform, std::string& reason);

    xcb_connection_t* m_connection = nullptr;
    int m_compositor = -1;
    std::string m_failure;
};

// Has the program end with exit code 1 when the toolkit warns that the
// display it runs on has gone, as it ends on X11. Call it before the toolkit
// starts, while no thread of its own can warn yet.
void listenForDisplayLoss();

// Watches the compositor the toolkit took through a connection of the
// program's own (the probe's), so that the compositor's going away is seen
// whatever the toolkit does with its own connection.
void watchCompositor(int connection);

// The display went away under the running program (a log-out, a closed
// remote session, the compositor ended).
bool displayLost();

// Sets WM_ICON_NAME and _NET_WM_ICON_NAME of the shown window to the title
// (UTF-8); nothing off X11.
void setIconName(QWidget& window, const std::string& title);
