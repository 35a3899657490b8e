// SPDX-License-Identifier: MIT
// The toolkit, its event loop and the error box, over the Win32 message loop.
// Windows keeps all the toolkit needs (the message queue, the window classes),
// so nothing here outlives a call.

#include "Backend.h"
#include "Win32MessageLoop.h"
#include "Win32Text.h"

#include <commctrl.h>

namespace backend {

std::string startToolkit(std::function<void()>)
{
    // The layout scales itself to the screen's resolution, so the system must
    // not stretch the window's picture as well.
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_BAR_CLASSES };
    InitCommonControlsEx(&controls);
    // The path as the system spells it (UTF-16), whatever the ANSI page.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    int size
        = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// The task bar shows a window's caption; there is no separate short name.
void setApplicationTitle(std::string_view) { }

bool toolkitRunning()
{
    return true;
}

void stopToolkit() { }

void runEventLoop()
{
    runMessageLoop();
}

void quitEventLoop()
{
    PostQuitMessage(0);
}

void showErrorBox(std::string_view caption, std::string_view text)
{
    MessageBoxW(nullptr, toWide(text).c_str(), toWide(caption).c_str(), MB_ICONSTOP | MB_OK);
}

} // namespace backend
