// SPDX-License-Identifier: MIT
#pragma once
// What a control's peer needs of the form's window it is made in
// (Win32Window.cpp): the program's instance its windows belong to, the
// WM_COMMAND notifications the form passes on, and the bottom edge it keeps
// a control along.

#include "Backend.h"

#include <windows.h>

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

// The form's window keeps the control along its bottom edge at the client
// area's full width, now and on every resize, at the height the control has.
void followBottomEdge(backend::WindowPeer& form, HWND control);
