// SPDX-License-Identifier: MIT
#include "AnsiCodePage.h"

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

char16_t toUtf16(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
}

} // namespace

void ansiToUtf16(std::string_view text, std::u16string& out)
{
    out.resize(text.size());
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
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6       ? 2
            : (lead >> 4) == 0xE       ? 3
            : (lead >> 3) == 0x1E      ? 4
                                       : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Anything the page might hold lies in the BMP; the rest is '?' anyway.
        units.push_back(valid && code <= 0xFFFF ? char16_t(code) : u'?');
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return utf16ToAnsi(units);
}

char ansiToLower(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char>(byte + 0x20);
    switch (byte) {
    case 0x8A: return static_cast<char>(0x9A); // Š
    case 0x8C: return static_cast<char>(0x9C); // Œ
    case 0x8E: return static_cast<char>(0x9E); // Ž
    case 0x9F: return static_cast<char>(0xFF); // Ÿ
    default: return character;
    }
}
