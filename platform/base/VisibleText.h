// SPDX-License-Identifier: MIT
#pragma once
// What an edit draws of a text the program set: every character of the ANSI
// page as it is, except the ones that would draw nothing, which become visible
// symbols. A sender's control bytes (a trailing line feed, an escape
// sequence) are then seen on screen, and a copy of the field carries the
// symbols, never the raw bytes.

#include <bitset>
#include <functional>
#include <string>
#include <string_view>

// Which of the Unicode control pictures (U+2400 to U+2421, one for each of
// the bytes 0x00 to 0x1F and 0x7F) the edit's font can draw. The font is asked
// about a picture the first time a text needs it, and only once: finding out
// may cost the toolkit a search through its fallback fonts.
class ControlPictures {
public:
    explicit ControlPictures(std::function<bool(char16_t picture)> fontDraws);
    // A font that draws none: every control byte in caret notation.
    ControlPictures() = default;

    // The picture of a control byte, if the font draws it; 0 otherwise.
    char16_t pictureOf(unsigned char controlByte) const;

private:
    std::function<bool(char16_t picture)> m_fontDraws;
    mutable std::bitset<0x22> m_asked;
    mutable std::bitset<0x22> m_drawn;
};

// The text as the edit shows it, in UTF-16:
// - 0x01 to 0x1F and 0x7F: their control picture ("on\n" shows "on␊") where
//   the font draws it, else caret notation ("on^J", 0x7F "^?");
// - 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves undefined:
//   their value in hexadecimal between angle brackets ("<81>"), which every
//   font draws and which names the byte;
// - every other byte: its character in Windows-1252.
std::u16string visibleText(std::string_view ansi, const ControlPictures& pictures);
void visibleText(std::string_view ansi, const ControlPictures& pictures, std::u16string& out);
