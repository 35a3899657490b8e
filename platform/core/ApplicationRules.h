// SPDX-License-Identifier: MIT
#pragma once
// How the application object words its title and its error box.

#include "AnsiString.h"

// The program file's name without its folder and without everything from its
// first ".", every character after the first in lower case: "C:\Apps\UdpLamp.exe" -> "Udplamp".
// The path and the title are UTF-8, so that the title shows a name in any
// script ("ЛАМПА.exe" -> "Лампа"); the system's case mapping
// (backend::lowerCase) lowers the letters beyond ASCII.
std::string applicationTitle(std::string_view programPath);

// An error's message with a "." appended when it is not empty and ends in a
// character above "." (a letter or digit, say, but not "!" or ".").
AnsiString errorBoxText(const AnsiString& message);
