#pragma once
// What the layer measures on the screen. A backend answers these two
// questions; what is done with the answers (scaling a form) is toolkit-free.

#include "TForm.h"

#include <string_view>

// One line of text as the screen draws it in a font, in whole pixels.
struct TextExtent {
    int width = 0;  // the characters' advances added up, trailing blanks included
    int height = 0; // the font's ascent plus descent, whatever the text
};

// The screen's resolution in pixels per inch, as the desktop sets it. A backend
// reports the system's setting, never a factor of its own toolkit's scaling
// (Win32: GetDeviceCaps(LOGPIXELSY) of the screen's device context).
int screenPixelsPerInch();

// The extent of the text in the font on the screen; Font.Height is negative
// for the characters' height (em size) in pixels, positive for the whole
// cell's (Win32: GetTextExtentPoint32 with the font selected into a screen DC).
TextExtent textExtent(const TFont& font, std::string_view text);
