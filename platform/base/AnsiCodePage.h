// SPDX-License-Identifier: MIT
#pragma once
// The 8-bit ANSI code page (Windows-1252) that message texts are written in,
// converted to and from UTF-16 for a toolkit that draws Unicode.

#include <string>
#include <string_view>

// One byte, one UTF-16 unit; the five bytes the page leaves undefined map to
// the control characters of the same value.
std::u16string ansiToUtf16(std::string_view text);
void ansiToUtf16(std::string_view text, std::u16string& out);

// Characters the page cannot hold become '?'.
std::string utf16ToAnsi(std::u16string_view text);
// The same from UTF-8; a malformed sequence becomes '?' as well.
std::string utf8ToAnsi(std::string_view text);

// The page's text spelt in UTF-8.
std::string ansiToUtf8(std::string_view text);
