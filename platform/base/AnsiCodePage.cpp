// SPDX-License-Identifier: MIT
#include "AnsiCodePage.h"

#include "Utf8.h"

#include <algorithm>
#include <array>

namespace {

// 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Byte 0x80 takes entry 0, U+20AC, and 0x99 takes entry 25, U+2122; 0xE9 is outside the table and
// stays U+00E9.
char16_t toUtf16(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
}

} // namespace

void ansiToUtf16(std::string_view text, std::u16string& out)
{
    out.resize(text.size());
    // Where char is signed, bytes from 0x80 up are negative; the cast brings them back to 128 to
    // 255 before the lookup.
    std::transform(
        text.begin(), text.end(), out.begin(), [](char c) { return toUtf16(static_cast<unsigned char>(c)); });
}

std::u16string ansiToUtf16(std::string_view text)
{
    std::u16string out;
    ansiToUtf16(text, out);
    return out;
}

std::string utf16ToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        // Units 0x80 to 0x9F are left to the table search: U+0081 is found at index 1 and becomes
        // byte 0x81, while U+0080 is not in the table and becomes '?'. Each half of a surrogate
        // pair gives its own '?'.
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        auto found = std::find(kHighControls.begin(), kHighControls.end(), unit);
        out.push_back(found == kHighControls.end() ? '?' : static_cast<char>(0x80 + (found - kHighControls.begin())));
    }
    return out;
}

std::string utf8ToAnsi(std::string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    // Anything the page might hold lies in the BMP; the rest is '?' anyway.
    for (char32_t code : utf8ToUtf32(text))
        units.push_back(code <= 0xFFFF ? char16_t(code) : u'?');
    return utf16ToAnsi(units);
}

std::string ansiToUtf8(std::string_view text)
{
    std::u32string codes;
    codes.reserve(text.size());
    // The page yields no surrogates, so each unit is a whole code point and can simply be widened.
    for (char16_t unit : ansiToUtf16(text))
        codes.push_back(unit);
    return utf32ToUtf8(codes);
}
