// The toolkit, its event loop and the error box, over the Win32 message loop.
// Windows keeps all the toolkit needs (the message queue, the window classes),
// so nothing here outlives a call.

#include "Win32Controls.h"

#include <commctrl.h>

namespace backend {

std::string startToolkit(std::function<void()>)
{
    // The layout scales itself to the screen's resolution, so the system must
    // not stretch the window's picture as well.
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

bool toolkitRunning()
{
    return true;
}

void stopToolkit() {}

void runEventLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab move between a form's fields, as in a dialog box.
        HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root && isFormWindow(root) && IsDialogMessageW(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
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
