// SPDX-License-Identifier: MIT
#pragma once
// What the event loop and a form's window tell each other: the messages the
// backend posts or sends to a form's window, and which windows are forms'.

#include <windows.h>

// Posted to a form's window: the frame is due.
constexpr UINT WM_UDPLAMP_FRAME = WM_APP + 1;
// Sent to a form's window by the event loop: the user's input is on its way to it.
constexpr UINT WM_UDPLAMP_INPUT = WM_APP + 3;

// Whether the window is a form's (the event loop gives forms dialog-box keys).
bool isFormWindow(HWND window);
