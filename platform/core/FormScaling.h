// SPDX-License-Identifier: MIT
#pragma once
// Fits a form laid out at its design resolution to the screen it opens on.

#include "Backend.h"

#include <functional>

class TForm;

using TextMeasure = std::function<backend::TextExtent(const TFont& font, std::string_view text)>;

// Done once, after the definition is read and before the window is made:
// the font follows the screen's resolution; when its text height then differs
// from the design's, every control's place and size follow the text height,
// and the controls that size themselves take their own sizes again. A layout
// scaled down keeps the stored window size; one scaled up would no longer fit
// the stored client area, which then grows by the same factor (ClientGrowth),
// so that every control shows whole and none covers another. Afterwards
// PixelsPerInch and TextHeight describe the screen.
void scaleForm(TForm& form, int pixelsPerInch, const TextMeasure& measure);
