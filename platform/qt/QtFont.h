// SPDX-License-Identifier: MIT
#pragma once
// The layer's fonts as the toolkit's.

#include "TFont.h"

#include <QFont>

// The font as the definition names it; the original system's font names are
// substituted by fonts of close metrics that this system has.
QFont toQFont(const TFont& font);

// The desktop's own font for a kind of widget ("QStatusBar"), for what the
// system draws rather than the form, sized for a screen of the given resolution.
QFont systemFont(const char* widgetClass, int pixelsPerInch);
