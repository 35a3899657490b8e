// SPDX-License-Identifier: MIT
#pragma once
// The font a form's definition names, which its labels and edits share and
// a backend draws them in.

#include "AnsiString.h"

struct TFont {
    AnsiString Name = "MS Sans Serif";
    int Height = -11; // negative: character height in pixels, without internal leading
};
