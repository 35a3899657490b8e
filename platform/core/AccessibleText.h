// SPDX-License-Identifier: MIT
#pragma once
// What assistive technology (a screen reader) is told of controls that it
// cannot read off the screen.

#include "AnsiString.h"

#include <string_view>

// The name a label gives the control it captions: the caption without the
// colon and blanks that end it on screen ("Local Port: " names "Local Port"),
// so that a reader says "Local Port, edit" rather than "Local Port colon".
AnsiString accessibleNameFromCaption(std::string_view caption);
