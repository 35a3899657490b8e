// SPDX-License-Identifier: MIT
#pragma once
// What Active Accessibility (and UI Automation through it) tells a screen
// reader of a window, where the system's own answer falls short: the name of
// a field from its label, without the caption's colon and blanks; a picture
// as a graphic named by what it shows; and, where Wine answers less than
// Windows, the window's name and role and the status bar's role.

#include <windows.h>

#include <oleacc.h>

#include <string>

// The role the system itself gives the object.
constexpr long kSystemRole = 0;

// From now on the window answers Active Accessibility for the object
// (OBJID_CLIENT, its contents, or OBJID_WINDOW, its frame) with the system's
// own object, except for its name and role, which are these. Called again, it
// changes them, and announces a new name (EVENT_OBJECT_NAMECHANGE).
void describeToAccessibility(HWND window, LONG objectId, long role, std::wstring name);

// Announces that the window's contents were shown or hidden
// (EVENT_OBJECT_STATECHANGE: its invisible state), which Wine does not
// announce of ShowWindow by itself.
void announceStateChange(HWND window);
