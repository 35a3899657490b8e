// SPDX-License-Identifier: MIT
#include "QtDisplay.h"
#include "QtText.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Speaks to the X server through xcb, first on a probe's own connection, which needs no
// application object, then on the toolkit's, to notice its loss and to write a window's icon name.
// The latter two go through x11Connection() and do nothing where it gives null.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t found = XCB_ATOM_NONE;
    if (reply)
        found = reply->atom;
    std::free(reply);
    return found;
}

} // namespace

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    return x11 ? x11->connection() : nullptr;
}

DisplayProbe::DisplayProbe()
{
    // Only where the toolkit will take X11: no other platform asked for.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Only the first three characters count, so "xcb;wayland" is still probed.
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        // With a Wayland display set, a missing DISPLAY is not reported.
        if (!std::getenv("WAYLAND_DISPLAY"))
            m_unreachable = "(none: DISPLAY is not set)";
        return;
    }
    // xcb_connect never returns null: a failed connection is an object in an error state, which
    // the destructor must still release.
    m_connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(m_connection) != 0)
        m_unreachable = display;
}

DisplayProbe::~DisplayProbe()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool displayLost()
{
    xcb_connection_t* connection = x11Connection();
    return connection && xcb_connection_has_error(connection) != 0;
}

void setIconName(QWidget& window, const std::string& title)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || title.empty())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // _NET_WM_ICON_NAME holds UTF-8, which today's task bars read first.
    // WM_ICON_NAME holds Latin-1 where that can spell the title, else UTF-8
    // with its own type, so that no name in another script turns into "?".
    const QString unicode = utf8ToQString(title);
    // "é" (U+00E9) passes, while "Ж" (U+0416) keeps the whole title in UTF-8.
    const bool inLatin1
        = std::all_of(unicode.begin(), unicode.end(), [](QChar each) { return each.unicode() <= 0xFF; });
    const QByteArray iconName = inLatin1 ? unicode.toLatin1() : QByteArray::fromStdString(title);
    const xcb_atom_t utf8String = atom(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME,
        inLatin1 ? xcb_atom_t(XCB_ATOM_STRING) : utf8String, 8, static_cast<uint32_t>(iconName.size()),
        iconName.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_ICON_NAME"), utf8String, 8,
        static_cast<uint32_t>(title.size()), title.data());
    // xcb queues requests, so without the flush the last property could wait unsent.
    xcb_flush(connection);
}
