// SPDX-License-Identifier: MIT
#include "VisibleText.h"

#include "AnsiCodePage.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char16_t kFirstPicture = 0x2400; // ␀; ␡ for 0x7F is 0x2421
constexpr unsigned char kDelete = 0x7F;

// The place of a control byte among the pictures, or -1 for any other byte.
int pictureIndex(unsigned char byte)
{
    if (byte < 0x20)
        return byte;
    // DEL comes after the gap at 0x20, an index never returned, so that kFirstPicture plus the
    // index is its picture.
    if (byte == kDelete)
        return 0x21;
    return -1;
}

bool undefinedInThePage(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

char16_t hexDigit(int value)
{
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + value - 10);
}

} // namespace

ControlPictures::ControlPictures(std::function<bool(char16_t picture)> fontDraws)
    : m_fontDraws(std::move(fontDraws))
{
}

char16_t ControlPictures::pictureOf(unsigned char controlByte) const
{
    const int index = pictureIndex(controlByte);
    // A default-made object has no function to ask, and calling an empty std::function would
    // throw.
    if (index < 0 || !m_fontDraws)
        return 0;
    const auto at = static_cast<std::size_t>(index);
    const auto picture = static_cast<char16_t>(kFirstPicture + index);
    // m_drawn means something only where m_asked is set; this way a "no" is remembered as well as
    // a "yes".
    if (!m_asked[at]) {
        m_asked[at] = true;
        m_drawn[at] = m_fontDraws(picture);
    }
    return m_drawn[at] ? picture : 0;
}

void visibleText(std::string_view ansi, const ControlPictures& pictures, std::u16string& out)
{
    ansiToUtf16(ansi, out);
    // Most texts hold nothing to replace: the one-to-one conversion stands then.
    auto special = [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return pictureIndex(byte) >= 0 || undefinedInThePage(byte);
    };
    // out already holds the finished text here.
    if (std::none_of(ansi.begin(), ansi.end(), special))
        return;
    std::u16string plain;
    // Moves the converted text aside without copying it; plain[i] still belongs to ansi[i], while
    // out may grow longer than both.
    plain.swap(out);
    out.clear();
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        auto byte = static_cast<unsigned char>(ansi[i]);
        if (!special(ansi[i])) {
            out.push_back(plain[i]);
        } else if (undefinedInThePage(byte)) {
            // The high half comes first: 0x8D gives 8 and 13, written "<8D>".
            out += { u'<', hexDigit(byte >> 4), hexDigit(byte & 0xF), u'>' };
        } else if (char16_t picture = pictures.pictureOf(byte)) {
            out.push_back(picture);
        } else {
            // 0x0A + 0x40 is 0x4A, "J"; DEL needs its own case because 0x7F + 0x40 would be 0xBF,
            // no caret letter.
            out += { u'^', byte == kDelete ? u'?' : static_cast<char16_t>(byte + 0x40) };
        }
    }
}

std::u16string visibleText(std::string_view ansi, const ControlPictures& pictures)
{
    std::u16string out;
    visibleText(ansi, pictures, out);
    return out;
}
