// SPDX-License-Identifier: MIT
#pragma once
// What the Win32 peers of the controls share: a control's own child window,
// placed, focused and named as the control asks, destroyed with its peer.

#include "Backend.h"
#include "Win32Accessible.h"
#include "Win32Text.h"
#include "Win32Window.h"

#include <windows.h>

#include <memory>
#include <string>
#include <utility>

// A control's own child window at its place, in the form's font unless it
// keeps the system's, destroyed with its peer. A control that takes focus is a tab stop; one anchored to
// the bottom edge is moved there by the form's window on every resize.
template <class Interface> class ChildPeer : public Interface {
public:
    ChildPeer(backend::WindowPeer& formPeer, const backend::ControlPlace& place, const wchar_t* windowClass,
        DWORD style, DWORD exStyle = 0, bool formFont = true)
    {
        auto* form = static_cast<HWND>(formPeer.handle());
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

// Makes a kind's peer in the form's window; one anchored to the bottom edge
// goes there once it is made, and follows the window's resizes.
template <class Peer, class... Arguments>
std::unique_ptr<Peer> makeChild(backend::WindowPeer& form, const backend::ControlPlace& place, Arguments&&... arguments)
{
    auto peer = std::make_unique<Peer>(form, place, std::forward<Arguments>(arguments)...);
    if (place.anchoring == backend::Anchoring::BottomEdge)
        followBottomEdge(form, static_cast<HWND>(peer->handle()));
    return peer;
}
