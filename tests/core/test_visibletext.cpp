// SPDX-License-Identifier: MIT
// What an edit shows of a text: control bytes as the font's control pictures
// or else in caret notation, the bytes the ANSI page leaves undefined by
// their value, everything else as the page has it.

#include "AnsiCodePage.h"
#include "VisibleText.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>

using namespace std::string_literals;

namespace {

const ControlPictures kEveryPicture([](char16_t) { return true; });
const ControlPictures kNoPicture;

// Draws nothing, or takes a line of its own: what no edit may be given.
bool invisible(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

} // namespace

TEST_CASE("control bytes show as their pictures, else in caret notation")
{
    struct Case {
        const char* name;
        std::string text;
        std::u16string withPictures;
        std::u16string withoutPictures;
    };
    const Case cases[] = {
        { "plain", "hello", u"hello", u"hello" },
        { "empty", "", u"", u"" },
        { "line feed", "on\n", u"on\u240A", u"on^J" },
        { "CR LF", "on\r\n", u"on\u240D\u240A", u"on^M^J" },
        { "escape sequence", "\x1B[2J", u"\u241B[2J", u"^[[2J" },
        { "first and last",
            "\x01"
            "a\x1F",
            u"\u2401a\u241F", u"^Aa^_" },
        { "tab", "a\tb", u"a\u2409b", u"a^Ib" },
        { "delete", "x\x7F", u"x\u2421", u"x^?" },
        { "undefined in the page", "\x81\x8D\x8F\x90\x9D", u"<81><8D><8F><90><9D>", u"<81><8D><8F><90><9D>" },
        { "defined above 127", "\x80\xE9\x9F\xA0\xFF", u"\u20AC\u00E9\u0178\u00A0\u00FF",
            u"\u20AC\u00E9\u0178\u00A0\u00FF" },
        { "caret and blank kept", "^J <", u"^J <", u"^J <" },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        CHECK(visibleText(each.text, kEveryPicture) == each.withPictures);
        CHECK(visibleText(each.text, kNoPicture) == each.withoutPictures);
    }
}

// A font that lacks one picture gets caret notation for that byte alone; it
// is asked only about what a text needs, and about each picture once.
TEST_CASE("the font is asked about each picture once, when a text needs it")
{
    int asked = 0;
    const ControlPictures lineFeedOnly([&](char16_t picture) {
        ++asked;
        return picture == 0x240A;
    });
    CHECK(visibleText("plain", lineFeedOnly) == u"plain");
    CHECK(asked == 0);
    CHECK(visibleText("\n\t\n", lineFeedOnly) == u"\u240A^I\u240A");
    CHECK(visibleText("\t\n", lineFeedOnly) == u"^I\u240A");
    CHECK(asked == 2);
}

// Whatever the byte: nothing invisible is shown, and every byte that draws
// is shown as the page has it.
TEST_CASE("no byte shows as nothing")
{
    for (const ControlPictures* pictures : { &kEveryPicture, &kNoPicture }) {
        for (int byte = 1; byte < 256; ++byte) {
            INFO("byte ", byte);
            const std::string text(1, static_cast<char>(byte));
            const std::u16string units = visibleText(text, *pictures);
            CHECK(!units.empty());
            CHECK(std::none_of(units.begin(), units.end(), invisible));
            if (!invisible(ansiToUtf16(text)[0]))
                CHECK(units == ansiToUtf16(text));
        }
    }
}
