// SPDX-License-Identifier: MIT
#pragma once
// Texts of the program (8-bit ANSI) to and from the toolkit's Unicode
// strings, and UTF-8 (file and resource names, the title) to them.

#include "AnsiCodePage.h"
#include "AnsiString.h"

#include <QString>

inline QString toQString(std::string_view text)
{
    thread_local std::u16string units;
    ansiToUtf16(text, units);
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

inline QString utf8ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline AnsiString fromQString(const QString& text)
{
    return utf16ToAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}
