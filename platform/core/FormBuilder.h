// SPDX-License-Identifier: MIT
#pragma once
// Makes a form from its stored definition, in turn: reads it, fits it to the
// screen, then makes its window. The form, the reader and the scaling know
// nothing of each other's order; this is the one place that says it.

#include <string_view>

class TForm;

// Throws Exception naming what is wrong.
void buildForm(TForm& form, std::string_view definition);
// The same for a screen of the given resolution in pixels per inch.
void buildForm(TForm& form, std::string_view definition, int pixelsPerInch);
