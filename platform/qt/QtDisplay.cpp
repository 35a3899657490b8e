// SPDX-License-Identifier: MIT
#include "QtDisplay.h"
#include "QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    return x11 ? x11->connection() : nullptr;
}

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

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isSet(const char* name)
{
    return std::getenv(name) != nullptr;
}

// The platforms QApplication tries, in its order (Qt 6's
// QGuiApplicationPrivate::createPlatformIntegration, the same in 6.4 and 6.8):
// QT_QPA_PLATFORM's list when it names any; else Wayland where WAYLAND_DISPLAY
// is set or XDG_SESSION_TYPE is "wayland", then X11, the build's default,
// whether DISPLAY is set or not. Each may carry arguments after a colon.
std::vector<std::string> platformsToTry()
{
    std::vector<std::string> names;
    const std::string named = environment("QT_QPA_PLATFORM");
    if (!named.empty()) {
        std::size_t at = 0;
        while (at <= named.size()) {
            std::size_t end = std::min(named.find(';', at), named.size());
            const std::string entry = named.substr(at, end - at);
            names.push_back(entry.substr(0, entry.find(':')));
            at = end + 1;
        }
        return names;
    }
    if (isSet("WAYLAND_DISPLAY") || environment("XDG_SESSION_TYPE") == "wayland")
        names.emplace_back("wayland");
    names.emplace_back("xcb");
    return names;
}

// Whether a platform plugin for the name is where QApplication looks for one:
// the plugins' metadata names their keys, read without loading them.
bool platformPluginInstalled(const std::string& name)
{
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty())
        folders << own;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QLatin1String("/platforms");
    const QString key = QString::fromStdString(name);
    for (const QString& folder : folders) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            const QJsonArray keys = QPluginLoader(file.filePath())
                                        .metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const QJsonValue& each : keys) {
                if (each.toString().compare(key, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

// The compositor's socket, as the Wayland client library finds it: WAYLAND_DISPLAY
// ("wayland-0" when unset), a name in XDG_RUNTIME_DIR unless it is a path.
std::string waylandDisplayName()
{
    return isSet("WAYLAND_DISPLAY") ? environment("WAYLAND_DISPLAY") : "wayland-0";
}

int connectToCompositor(std::string& reason)
{
    const std::string name = waylandDisplayName();
    std::string path = name;
    if (name.empty() || name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            reason = "XDG_RUNTIME_DIR is not set";
            return -1;
        }
        path = runtime + "/" + name;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        reason = "its path is too long";
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        reason = "nothing answers at " + path + ": " + std::strerror(errno);
        ::close(connection);
        return -1;
    }
    return connection;
}

std::atomic<int> compositor { -1 };
QtMessageHandler toolkitMessages = nullptr;

bool compositorGone()
{
    const int connection = compositor.load();
    if (connection < 0)
        return false;
    pollfd watched { connection, POLLIN, 0 };
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR)) != 0;
}

// Qt's Wayland platform ends the process itself once its connection breaks
// (Qt 6.4 with exit code 1, 6.8 with _exit(-1), 255), right after it warns of
// it: the warning is the last the program hears, and there the loss is told
// by the program's own connection, not by the warning's words.
void endOnCompositorGone(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (toolkitMessages)
        toolkitMessages(type, context, message);
    if (type != QtDebugMsg && type != QtInfoMsg && compositorGone()) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

} // namespace

DisplayProbe::DisplayProbe()
{
    std::string wayland;
    std::string x11;
    for (const std::string& platform : platformsToTry()) {
        if (platform == "xcb") {
            if (tryX11(x11))
                return;
        } else if (platform.rfind("wayland", 0) == 0) {
            if (tryWayland(platform, wayland))
                return;
        } else {
            // A platform the probe cannot ask (offscreen, eglfs, ...) tells
            // for itself whether it starts.
            return;
        }
    }
    if (!wayland.empty())
        m_failure = wayland + (x11.empty() ? "" : ", nor " + x11);
    else
        m_failure = x11;
}

bool DisplayProbe::tryX11(std::string& reason)
{
    const std::string display = environment("DISPLAY");
    if (display.empty()) {
        reason = "the display \"(none: DISPLAY is not set)\"";
        return false;
    }
    m_connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection) == 0)
        return true;
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    reason = "the display \"" + display + "\"";
    return false;
}

bool DisplayProbe::tryWayland(const std::string& platform, std::string& reason)
{
    const std::string display = "the Wayland display \"" + waylandDisplayName() + "\"";
    if (!platformPluginInstalled(platform)) {
        reason = display + " without Qt's Wayland platform plugin (install the package qt6-wayland)";
        return false;
    }
    // A compositor that started the program may hand it its connection
    // (WAYLAND_SOCKET), which only the toolkit can take, once.
    if (isSet("WAYLAND_SOCKET"))
        return true;
    std::string why;
    m_compositor = connectToCompositor(why);
    if (m_compositor >= 0)
        return true;
    reason = display + " (" + why + ")";
    return false;
}

DisplayProbe::~DisplayProbe()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_compositor >= 0)
        ::close(m_compositor);
}

int DisplayProbe::takeCompositorConnection()
{
    return std::exchange(m_compositor, -1);
}

void listenForDisplayLoss()
{
    if (!toolkitMessages)
        toolkitMessages = qInstallMessageHandler(endOnCompositorGone);
}

void watchCompositor(int connection)
{
    if (connection >= 0)
        compositor.store(connection);
}

bool displayLost()
{
    xcb_connection_t* connection = x11Connection();
    return (connection && xcb_connection_has_error(connection) != 0) || compositorGone();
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
