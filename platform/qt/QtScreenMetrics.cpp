// SPDX-License-Identifier: MIT
#include "Backend.h"
#include "QtDisplay.h"
#include "QtFont.h"
#include "QtText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The value of "Xft.dpi" in the X resources on the root window, where a
// desktop keeps its chosen resolution; 0 when it chose none.
int xftDpi(xcb_connection_t* connection, xcb_window_t root)
{
    xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 65536);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 8)
        return 0;
    std::string_view resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    constexpr std::string_view name = "Xft.dpi:";
    for (std::size_t at = 0; at < resources.size();) {
        std::size_t end = std::min(resources.find('\n', at), resources.size());
        std::string_view line = resources.substr(at, end - at);
        if (line.substr(0, name.size()) == name) {
            std::string value(line.substr(name.size()));
            double dpi = std::strtod(value.c_str(), nullptr);
            return dpi >= 1 && dpi <= 10000 ? static_cast<int>(std::lround(dpi)) : 0;
        }
        at = end + 1;
    }
    return 0;
}

// The resolution the X server was given (its -dpi), from the screen's size in
// pixels and millimetres; 0 when it tells no size.
int xServerDpi(const xcb_screen_t& screen)
{
    if (screen.height_in_millimeters == 0)
        return 0;
    return static_cast<int>(std::lround(screen.height_in_pixels * 25.4 / screen.height_in_millimeters));
}

} // namespace

int backend::screenPixelsPerInch()
{
    // Under X the toolkit knows only Xft.dpi (96 when none is set), not the X
    // server's own resolution: ask the X server for both. Other platforms (the
    // offscreen one offers the same interface, without an X connection) are
    // asked through the toolkit.
    if (xcb_connection_t* connection = x11Connection()) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        if (screens.rem > 0) {
            if (int dpi = xftDpi(connection, screens.data->root))
                return dpi;
            if (int dpi = xServerDpi(*screens.data))
                return dpi;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

backend::TextExtent backend::textExtent(const TFont& font, std::string_view text)
{
    QFontMetricsF metrics(toQFont(font));
    // Whole pixel rows: a line of text may touch the row of its highest ascent
    // and of its lowest descent.
    return { static_cast<int>(std::ceil(metrics.horizontalAdvance(toQString(text)))),
        static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent())) };
}
