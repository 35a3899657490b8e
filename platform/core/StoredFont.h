// SPDX-License-Identifier: MIT
#pragma once
// A form's font as its definition stores it.

#include "TFont.h"

class StoredValue;

// Reads Name and Height, which the text is drawn by. Charset and Color are
// stored too and read as texts, but nothing uses them: every text here is in
// the one ANSI page and drawn in the system's window-text colour. Only the
// plain Style is known; any other fails.
void readStoredFont(const StoredValue& stored, TFont& font);
