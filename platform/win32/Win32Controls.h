// SPDX-License-Identifier: MIT
#pragma once
// What the Win32 peers of the controls share: a control's own child window,
// placed, focused and named as the control asks, destroyed with its peer.

#include "Backend.h"
#include "Win32Accessible.h"
#include "Win32Text.h"

#include <windows.h>

#include <functional>
#include <string>

inline HINSTANCE programInstance()
{
    return GetModuleHandleW(nullptr);
}

// A child window that wants its WM_COMMAND notifications keeps one of these in
// its GWLP_USERDATA; the form's window passes the notifications on.
class ChildNotifications {
public:
    virtual void command(WORD code) = 0;

protected:
    ~ChildNotifications() = default;
};

// A control's own child window at its place, in the form's font unless it
// keeps the system's, destroyed with its peer. A control that takes focus is a tab stop; one anchored to
// the bottom edge is moved there by the form's window on every resize.
template <class Interface> class ChildPeer : public Interface {
public:
    ChildPeer(HWND form, const backend::ControlPlace& place, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0,
        bool formFont = true)
    {
        const backend::Bounds& bounds = place.bounds;
        m_window = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | style | (place.takesFocus ? WS_TABSTOP : 0),
            bounds.left, bounds.top, bounds.width, bounds.height, form, nullptr, programInstance(), nullptr);
        if (formFont)
            SendMessageW(m_window, WM_SETFONT, SendMessageW(form, WM_GETFONT, 0, 0), FALSE);
        if (place.visible)
            ShowWindow(m_window, SW_SHOWNA);
    }
    ~ChildPeer() override { destroyWindow(); }
    ChildPeer(const ChildPeer&) = delete;
    ChildPeer& operator=(const ChildPeer&) = delete;

    void* handle() const override { return m_window; }

    // Called only when it changes. Once the form shows, the change is
    // announced as one of the invisible state: Wine does not send Windows'
    // own show and hide events.
    void setVisible(bool visible) override
    {
        ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
        if (IsWindowVisible(GetParent(m_window)))
            announceStateChange(m_window);
    }

    void setAccessibleName(std::string_view name) override
    {
        describeToAccessibility(m_window, OBJID_CLIENT, accessibleRole(), toWide(name));
    }

protected:
    // The role Active Accessibility gives the control; the system's own unless a kind says.
    virtual long accessibleRole() const { return kSystemRole; }
    HWND window() const { return m_window; }
    void destroyWindow()
    {
        if (m_window)
            DestroyWindow(m_window);
        m_window = nullptr;
    }
    void setWindowText(std::string_view text) { SetWindowTextW(m_window, toWide(text).c_str()); }

private:
    HWND m_window = nullptr;
};

// The makers behind the form window's createLabel, createEdit, createImage and
// createStatusBar, each in its control's own file.
std::unique_ptr<backend::LabelPeer> makeLabel(HWND form, const backend::ControlPlace& place);
std::unique_ptr<backend::EditPeer> makeEdit(
    HWND form, const backend::ControlPlace& place, std::function<void(AnsiString)> onTyped);
std::unique_ptr<backend::ImagePeer> makeImage(HWND form, const backend::ControlPlace& place, const RgbImage& picture);
std::unique_ptr<backend::StatusBarPeer> makeStatusBar(HWND form, const backend::ControlPlace& place);
