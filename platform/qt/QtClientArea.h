// SPDX-License-Identifier: MIT
#pragma once
// The client area of a form's window once the window manager's frame is known.

#include "Backend.h"

#include <QSize>

// What the frame leaves of the stored outer size, but never less than the
// client area the layout was designed in (none where the definition stores
// none), grown by the ratio. Some frames are far larger than the design's:
// weston's Xwayland counts its drop shadow in the frame (38, 38, 59 and 38
// pixels), and a desktop at 150 % draws a thick one. What they would take
// from the client area the window gets on top instead, so the status line
// never covers a field and the bulb is never cut off. With no frame known
// (a zero frame), the whole outer size is the client area.
QSize clientAreaInFrame(QSize outer, QSize frame, QSize designClient, backend::Ratio growth);
