// SPDX-License-Identifier: MIT
#pragma once
// The layer's fonts as the system's.

#include "TFont.h"
#include "Win32Text.h"

#include <windows.h>

// The form's font as the screen draws it; Height as CreateFont takes it.
inline HFONT createFont(const TFont& font)
{
    return CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, toWide(font.Name).c_str());
}
