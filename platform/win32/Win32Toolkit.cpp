// SPDX-License-Identifier: MIT
// The toolkit, its event loop and the error box, over the Win32 message loop.
// Windows keeps all the toolkit needs (the message queue, the window classes),
// so nothing here outlives a call.

#include "Backend.h"
#include "Win32MessageLoop.h"
#include "Win32Text.h"

#include <commctrl.h>

namespace {

// The program's title as the system spells its file name (UTF-16): the name
// without its folder and without everything from its first ".", every
// character after the first in lower case. The application object words the
// same title in the ANSI page, which has no room for "Лампа" (ЛАМПА.exe).
std::wstring& programTitle()
{
    static std::wstring title;
    return title;
}

std::wstring titleOf(const std::wstring& path)
{
    const auto folderEnd = path.find_last_of(L"/\\");
    std::wstring name = folderEnd == std::wstring::npos ? path : path.substr(folderEnd + 1);
    name = name.substr(0, name.find(L'.'));
    const std::size_t first = !name.empty() && IS_HIGH_SURROGATE(name[0]) ? 2 : 1;
    if (name.size() > first)
        CharLowerBuffW(name.data() + first, static_cast<DWORD>(name.size() - first));
    return name;
}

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

std::string startToolkit(std::function<void()>)
{
    loadDllsFromSystemFolderOnly();
    // The manifest declares the program aware of the screen's resolution (its
    // layout scales itself, so the system must not stretch the window's
    // picture as well).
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
    programTitle() = titleOf(path);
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
    // The box's caption is also its button on the task bar. Where it is the
    // program's title, the title is shown as the system spells it.
    std::wstring shownCaption = toWide(caption);
    if (!programTitle().empty() && fromWide(programTitle()) == caption)
        shownCaption = programTitle();
    MessageBoxW(nullptr, toWide(text).c_str(), shownCaption.c_str(), MB_ICONSTOP | MB_OK);
}

} // namespace backend
