#pragma once
// What the Win32 parts of the layer share: windows of controls, texts, and the
// messages the backend posts to itself.

#include "../AnsiCodePage.h"
#include "../Controls.h"
#include "../TForm.h"

#include <windows.h>

#include <string>

// Posted to a form's window: the frame is due.
constexpr UINT WM_UDPLAMP_FRAME = WM_APP + 1;
// Posted by Windows Sockets to a watcher's window: a datagram waits.
constexpr UINT WM_UDPLAMP_SOCKET = WM_APP + 2;

// A child window that wants its WM_COMMAND notifications keeps one of these in
// its GWLP_USERDATA; the form's window passes the notifications on.
class ChildNotifications {
public:
    virtual void command(WORD code) = 0;

protected:
    ~ChildNotifications() = default;
};

// A control's own window, destroyed with the control.
struct ChildWindow {
    ChildWindow() = default;
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;
    ~ChildWindow()
    {
        if (window)
            DestroyWindow(window);
    }
    HWND window = nullptr;
};

inline HWND windowOf(const TControl& control)
{
    return static_cast<HWND>(control.Parent()->Handle());
}

inline HINSTANCE programInstance()
{
    return GetModuleHandleW(nullptr);
}

// Texts of the program (8-bit ANSI) to and from the wide texts windows hold.
inline std::wstring toWide(std::string_view text)
{
    std::u16string units = ansiToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

inline AnsiString fromWide(std::wstring_view text)
{
    return utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The form's font as the screen draws it; Height as CreateFont takes it.
inline HFONT createFont(const TFont& font)
{
    return CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, toWide(font.Name).c_str());
}

// A child window at the control's place, with the form's font.
inline HWND createChild(const TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0)
{
    HWND parent = windowOf(control);
    HWND child = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | style, control.Left, control.Top,
        control.Width, control.Height, parent, nullptr, programInstance(), nullptr);
    SendMessageW(child, WM_SETFONT, SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
    return child;
}

// Showing or hiding only when it changes, so that an unchanged control is not
// redrawn. The window's own flag counts, not whether its form is shown yet.
inline void pushVisible(HWND window, bool visible)
{
    bool shown = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != visible)
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

inline void pushText(HWND window, std::string_view text)
{
    SetWindowTextW(window, toWide(text).c_str());
}
