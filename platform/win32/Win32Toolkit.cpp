// SPDX-License-Identifier: MIT
// The toolkit, its event loop and the error box, over the Win32 message loop.
// Windows keeps all the toolkit needs (the message queue, the window classes),
// so nothing here outlives a call.

#include "Backend.h"
#include "Win32MessageLoop.h"
#include "Win32Text.h"

#include <commctrl.h>

namespace {

// DLLs that Windows' own code loads later by their bare names come from the
// system folder, never from the program's (a Downloads folder). Vista and 7
// have the call only with update KB2533623, so it is looked up by name.
void loadDllsFromSystemFolderOnly()
{
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (auto setDirectories = reinterpret_cast<SetDefaultDllDirectoriesCall>(reinterpret_cast<void (*)()>(found)))
        setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace

namespace backend {

std::string startToolkit()
{
    loadDllsFromSystemFolderOnly();
    // The manifest declares the program aware of the screen's resolution (its
    // layout scales itself, so the system must not stretch the window's
    // picture as well). It is said again here, before any window exists, for
    // a system that reads the manifest and leaves the program at 96 dpi all
    // the same (Wine 10); where the manifest took, this changes nothing.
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
    return wideToUtf8(path);
}

// The task bar shows a window's caption; there is no separate short name.
void setApplicationTitle(std::string_view) { }

std::string lowerCase(std::string_view text)
{
    // A character beyond the BMP (two UTF-16 units) keeps its case here.
    std::wstring wide = utf8ToWide(text);
    if (!wide.empty())
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return wideToUtf8(wide);
}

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
    // The box's caption is also its button on the task bar.
    MessageBoxW(nullptr, toWide(text).c_str(), utf8ToWide(caption).c_str(), MB_ICONSTOP | MB_OK);
}

} // namespace backend
