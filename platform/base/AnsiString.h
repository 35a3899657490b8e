// SPDX-License-Identifier: MIT
#pragma once
// The program's string type.

#include <string>

// Text in the system's 8-bit ANSI code page: one byte, one character.
using AnsiString = std::string;
