// SPDX-License-Identifier: MIT
// A form's window: a top-level window of its own class, with the form's font
// and its frame timer.

#include "Win32Window.h"

#include "DecimalText.h"
#include "MulDiv.h"
#include "Win32Accessible.h"
#include "Win32Font.h"
#include "Win32FormMessages.h"
#include "Win32Text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT_PTR kFrameTimer = 1;

LRESULT CALLBACK formWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class Win32WindowPeer : public backend::WindowPeer {
public:
    Win32WindowPeer(const backend::WindowDescription& description, backend::WindowEvents& events)
        : m_events(events)
    {
        // One window class for each form class, named after it.
        const std::wstring className = toWide(description.className);
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &formWindowProcedure;
        windowClass.hInstance = programInstance();
        windowClass.hIcon = LoadIconW(programInstance(), L"MAINICON");
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(programInstance(), L"MAINICON", IMAGE_ICON,
            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
        windowClass.hbrBackground
            = reinterpret_cast<HBRUSH>((description.buttonFace ? COLOR_BTNFACE : COLOR_WINDOW) + 1);
        windowClass.lpszClassName = className.c_str();
        RegisterClassExW(&windowClass); // fails harmlessly for the second form of a class

        m_font = createFont(description.font);
        const backend::Bounds& outer = description.outer;
        CreateWindowExW(0, className.c_str(), toWide(description.caption).c_str(),
            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer.left, outer.top, outer.width, outer.height, nullptr, nullptr,
            programInstance(), this);
        if (!m_window) {
            DeleteObject(m_font);
            throw Exception(
                "Cannot create the window of " + description.className + ": error " + IntToStr(GetLastError()));
        }
        describeWindow(description.caption);
        growClientArea(description);
    }

    ~Win32WindowPeer() override
    {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0); // nothing of the form is asked from here on
        DestroyWindow(m_window);
        DeleteObject(m_font);
    }

    void* handle() const override { return m_window; }
    void setCaption(std::string_view caption) override
    {
        SetWindowTextW(m_window, toWide(caption).c_str());
        describeWindow(caption);
    }

    void show() override
    {
        makeRoomAboveBottomEdge();
        ShowWindow(m_window, SW_SHOWNORMAL);
        UpdateWindow(m_window);
    }

    bool isVisible() const override { return IsWindowVisible(m_window); }

    void scheduleFrame(int delayMilliseconds) override
    {
        if (delayMilliseconds <= 0)
            PostMessageW(m_window, WM_UDPLAMP_FRAME, 0, 0);
        else
            SetTimer(m_window, kFrameTimer, static_cast<UINT>(delayMilliseconds), nullptr);
    }

    // The keyboard goes through a window's children in their stacking order.
    void setTabOrder(const std::vector<backend::ControlPeer*>& order) override
    {
        HWND previous = HWND_TOP;
        for (backend::ControlPeer* control : order) {
            auto* child = static_cast<HWND>(control->handle());
            SetWindowPos(child, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            previous = child;
        }
    }

    // Remembers a control that follows the window's bottom edge, and puts it there.
    void followBottomEdge(HWND control)
    {
        m_bottomAnchored.push_back(control);
        followResize();
    }

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // A reader finds a window named by its caption, as Windows answers by
    // itself and Wine does not.
    void describeWindow(std::string_view caption)
    {
        describeToAccessibility(m_window, OBJID_WINDOW, ROLE_SYSTEM_WINDOW, toWide(caption));
    }

    // The client area the layout was designed in grows by the ratio; the
    // frame, as the system draws it, keeps its size. The system draws its
    // frame at the screen's resolution, larger above the design's, so what it
    // leaves of the stored outer size is less than the layout was designed in
    // (at 144 dpi the status line would cover the From field): the stored
    // client area is grown instead, where the definition has one.
    void growClientArea(const backend::WindowDescription& description)
    {
        const backend::Ratio growth = description.clientGrowth;
        if (growth.numerator == growth.denominator)
            return;
        RECT outer;
        RECT client;
        GetWindowRect(m_window, &outer);
        GetClientRect(m_window, &client);
        const int frameWidth = (outer.right - outer.left) - client.right;
        const int frameHeight = (outer.bottom - outer.top) - client.bottom;
        const int width = description.designClientWidth > 0 ? description.designClientWidth : client.right;
        const int height = description.designClientHeight > 0 ? description.designClientHeight : client.bottom;
        SetWindowPos(m_window, nullptr, 0, 0, frameWidth + mulDiv(width, growth.numerator, growth.denominator),
            frameHeight + mulDiv(height, growth.numerator, growth.denominator),
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The status line takes the system's font, whose size follows the
    // resolution, where the layout follows the form's font, which may not
    // (under Wine 10 "MS Sans Serif" has no size past 144 dpi's, while the
    // status line is 52 pixels high at 192): the window grows by what the
    // bottom edge's controls would cover of the others.
    void makeRoomAboveBottomEdge()
    {
        int lowest = 0;
        int edgeHeight = 0;
        for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT own;
            GetWindowRect(child, &own);
            MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&own), 2);
            if (std::find(m_bottomAnchored.begin(), m_bottomAnchored.end(), child) != m_bottomAnchored.end())
                edgeHeight = std::max(edgeHeight, static_cast<int>(own.bottom - own.top));
            else
                lowest = std::max(lowest, static_cast<int>(own.bottom));
        }
        RECT client;
        GetClientRect(m_window, &client);
        const int covered = lowest - (client.bottom - edgeHeight);
        if (edgeHeight == 0 || covered <= 0)
            return;
        RECT outer;
        GetWindowRect(m_window, &outer);
        SetWindowPos(m_window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + covered,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // A control anchored to the bottom edge sits there at the full width.
    void followResize()
    {
        RECT client;
        GetClientRect(m_window, &client);
        for (HWND child : m_bottomAnchored) {
            if (!IsWindow(child))
                continue;
            RECT own;
            GetWindowRect(child, &own);
            const int height = own.bottom - own.top;
            SetWindowPos(
                child, nullptr, 0, client.bottom - height, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    friend LRESULT CALLBACK formWindowProcedure(HWND, UINT, WPARAM, LPARAM);

    backend::WindowEvents& m_events;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    HWND m_lastFocus = nullptr; // the field that had the focus when the window was last left
    std::vector<HWND> m_bottomAnchored;
};

LRESULT CALLBACK formWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* peer = static_cast<Win32WindowPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        peer->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    auto* peer = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!peer)
        return DefWindowProcW(window, message, wParam, lParam);
    return peer->handle(window, message, wParam, lParam);
}

LRESULT Win32WindowPeer::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Hidden now, destroyed with the form, which decides what closing means.
        ShowWindow(window, SW_HIDE);
        m_events.closeRequested();
        return 0;
    case WM_SIZE: followResize(); return 0;
    case WM_ACTIVATE:
        // Leaving the window, it remembers which field had the focus, as a
        // dialog box does, so that coming back puts the user where they were.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focused = GetFocus();
            if (focused && IsChild(window, focused))
                m_lastFocus = focused;
        }
        break; // the system's own handling gives the window the focus on activation
    case WM_SETFOCUS:
        // The field that had it last takes the focus back; the first field in
        // tab order the first time, as in a dialog box.
        if (m_lastFocus && IsChild(window, m_lastFocus) && IsWindowVisible(m_lastFocus) && IsWindowEnabled(m_lastFocus))
            SetFocus(m_lastFocus);
        else if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE))
            SetFocus(first);
        return 0;
    case WM_COMMAND:
        if (lParam) {
            auto* child = reinterpret_cast<ChildNotifications*>(
                GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWLP_USERDATA));
            if (child)
                child->command(HIWORD(wParam));
        }
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_UDPLAMP_INPUT: m_events.inputArriving(); return 0;
    case WM_TIMER:
        if (wParam != kFrameTimer)
            break;
        KillTimer(window, kFrameTimer);
        [[fallthrough]];
    case WM_UDPLAMP_FRAME: m_events.frameDue(); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::unique_ptr<backend::WindowPeer> backend::createWindow(const WindowDescription& description, WindowEvents& events)
{
    return std::make_unique<Win32WindowPeer>(description, events);
}

void followBottomEdge(backend::WindowPeer& form, HWND control)
{
    static_cast<Win32WindowPeer&>(form).followBottomEdge(control);
}

bool isFormWindow(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)) == &formWindowProcedure;
}
