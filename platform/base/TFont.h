// SPDX-License-Identifier: MIT
#pragma once
// The font a form's definition names, which its labels and edits share.

#include "SysUtils.h"

class StoredValue;

struct TFont {
    AnsiString Name = "MS Sans Serif";
    int Height = -11; // negative: character height in pixels, without internal leading

    // Reads the stored font: Name and Height are drawn by; Charset and Color
    // are checked and kept for the record (every text here is in the one ANSI
    // page and drawn in the window text colour); only the plain Style is known.
    void read(const StoredValue& stored);
    AnsiString Charset = "DEFAULT_CHARSET";
    AnsiString Color = "clWindowText";
};
