// SPDX-License-Identifier: MIT
#pragma once
// Texts of the program (8-bit ANSI), and UTF-8 (file names, the title), to
// and from the wide texts windows hold.

#include "AnsiCodePage.h"
#include "AnsiString.h"

#include <windows.h>

#include <string>
#include <string_view>

// Program text crosses to UTF-16 and back through the ANSI converters, while UTF-8 goes through
// the system's, called once to measure and again to fill.
inline std::wstring toWide(std::string_view text)
{
    std::u16string units = ansiToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

inline AnsiString fromWide(std::wstring_view text)
{
    // A wchar_t is 16 bits on Windows, so the units are read in place as char16_t.
    return utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline std::wstring utf8ToWide(std::string_view text)
{
    // With the length given, no terminating null is counted: the two bytes of "é" give 1. Empty
    // text gives 0, hence an empty result.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

inline std::string wideToUtf8(std::wstring_view text)
{
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}
