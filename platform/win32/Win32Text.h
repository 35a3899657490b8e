// SPDX-License-Identifier: MIT
#pragma once
// Texts of the program (8-bit ANSI) to and from the wide texts windows hold.

#include "AnsiCodePage.h"
#include "SysUtils.h"

#include <string>
#include <string_view>

inline std::wstring toWide(std::string_view text)
{
    std::u16string units = ansiToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

inline AnsiString fromWide(std::wstring_view text)
{
    return utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
