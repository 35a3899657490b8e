// SPDX-License-Identifier: MIT
// The form fitted to the screen it opens on, and what its window is told:
// where each control goes, which ones the keyboard stops at and in what
// order, and which one follows the window's bottom edge.

#include "DesignLayout.h"
#include "FormReader.h"
#include "FormScaling.h"
#include "MulDiv.h"
#include "TestForms.h"

#include <doctest/doctest.h>

#include <ostream>
#include <string>
#include <vector>

namespace backend {

inline bool operator==(const Bounds& a, const Bounds& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

inline std::ostream& operator<<(std::ostream& out, const Bounds& bounds)
{
    return out << bounds.left << ',' << bounds.top << ' ' << bounds.width << 'x' << bounds.height;
}

} // namespace backend

namespace {

backend::Bounds bounds(const TControl& control)
{
    return { control.Left, control.Top, control.Width, control.Height };
}

} // namespace

// The scaling follows the measured text, not the resolution alone: a font
// that comes out taller moves everything even at 120 dpi, and one that keeps
// its height moves nothing at another resolution.
TEST_CASE("the scaling follows the text height")
{
    struct Case {
        const char* name;
        int pixelsPerInch;
        int measuredHeight;
        int fontHeight;
        backend::Bounds edit1;
        backend::Bounds label2;
        int growth; // of the client area, in sixteenths
    };
    // A larger layout grows the client area by as much; a smaller one keeps it.
    const Case cases[] = {
        { "as designed", 120, 16, -14, { 79, 10, 208, 24 }, { 10, 39, 60, 16 }, 16 },
        { "text as high at 96 dpi", 96, 16, -11, { 79, 10, 208, 24 }, { 10, 39, 60, 16 }, 16 },
        { "taller text at 120 dpi", 120, 20, -14, { 99, 13, 260, 28 }, { 13, 49, 56, 20 }, 20 },
        { "text 25 high at 192 dpi", 192, 25, -22, { 123, 16, 325, 33 }, { 16, 61, 56, 25 }, 25 },
        { "shorter text at 72 dpi", 72, 10, -8, { 49, 6, 130, 18 }, { 6, 24, 56, 10 }, 16 },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        auto form = std::make_unique<TForm1>(nullptr);
        readFormDefinition(*form, backend::loadResource("TForm1"));
        // Every character 7 pixels wide, so a caption's width is known.
        scaleForm(*form, each.pixelsPerInch, [&](const TFont&, std::string_view text) {
            return backend::TextExtent { 7 * static_cast<int>(text.size()), each.measuredHeight };
        });
        CHECK(form->Font.Height == each.fontHeight);
        CHECK(bounds(*form->Edit1) == each.edit1);
        CHECK(bounds(*form->Label2) == each.label2);
        CHECK(bounds(*form->Image2) == backend::Bounds { form->Image1->Left, form->Image1->Top, 52, 54 });
        CHECK(form->Width == 380);
        CHECK(form->Height == 164);
        CHECK(mulDiv(16, form->ClientGrowth.numerator, form->ClientGrowth.denominator) == each.growth);
    }
}

// A label is as wide as its caption's characters: a trailing blank would
// reach under the edit beside it once the font is larger.
TEST_CASE("a label scaled to its caption leaves out a trailing blank")
{
    auto form = std::make_unique<TForm1>(nullptr);
    readFormDefinition(*form, backend::loadResource("TForm1"));
    scaleForm(*form, 192, [](const TFont&, std::string_view text) {
        return backend::TextExtent { 10 * static_cast<int>(text.size()), 25 };
    });
    CHECK(form->Label1->Width == 10 * 11); // "Local Port: "
    CHECK(form->Label3->Width == 10 * 5); // "From: "
    CHECK(form->Label2->Width == 10 * 8); // "Message:"
}

// At the design's text height the stored sizes stand, unless the screen's
// font draws a caption wider than its label was stored: then the label grows
// to it, rather than cutting the caption's end off.
TEST_CASE("a label at the design's text height keeps its stored size unless its caption needs more")
{
    struct Case {
        const char* name;
        int characterWidth;
        int label1Width; // "Local Port:", stored 66
        int label3Width; // "From:", stored 37
    };
    const Case cases[] = {
        { "a narrower font", 5, 66, 37 },
        { "as designed", 6, 66, 37 },
        { "a font that needs 77 for Local Port:", 7, 77, 37 },
        { "a font wider still", 9, 99, 45 },
    };
    for (const Case& each : cases) {
        INFO(std::string(each.name));
        auto form = std::make_unique<TForm1>(nullptr);
        readFormDefinition(*form, backend::loadResource("TForm1"));
        scaleForm(*form, 120, [&](const TFont&, std::string_view text) {
            return backend::TextExtent { each.characterWidth * static_cast<int>(text.size()), 16 };
        });
        CHECK(bounds(*form->Label1) == backend::Bounds { 10, 10, each.label1Width, 16 });
        CHECK(bounds(*form->Label3) == backend::Bounds { 10, 69, each.label3Width, 16 });
        // Nothing else moves.
        CHECK(bounds(*form->Edit1) == backend::Bounds { 79, 10, 208, 24 });
    }
}

TEST_CASE("the scale rounds halves away from zero and never overflows")
{
    struct Case {
        const char* name;
        int number;
        int numerator;
        int denominator;
        int result;
    };
    const Case cases[] = {
        { "down", -14, 96, 120, -11 },
        { "up", -14, 144, 120, -17 },
        { "half away from zero", 10, 13, 20, 7 },
        { "negative half", -10, 13, 20, -7 },
        { "negative denominator", 10, 3, -4, -8 },
        { "no denominator", 5, 3, 0, 5 },
        { "no overflow", 1000000, 1000000, 1000000, 1000000 },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        CHECK(mulDiv(each.number, each.numerator, each.denominator) == each.result);
    }
}

TEST_CASE("the window is made as the form is laid out on the screen")
{
    // The headless screen's text is 16 pixels high at 120 dpi, as designed,
    // and 13 at 96 dpi, where everything moves with it.
    for (const int pixelsPerInch : { 120, 96 }) {
        INFO(pixelsPerInch, " dpi");
        auto form = readForm(backend::loadResource("TForm1"), pixelsPerInch);
        const headless::Window& window = windowOf(*form);
        CHECK(window.description.className == "TForm1");
        CHECK(window.caption == kCaption);
        CHECK(window.description.outer == backend::Bounds { 192, 107, 380, 164 });
        CHECK(window.description.clientGrowth.numerator == window.description.clientGrowth.denominator);
        CHECK(window.description.buttonFace);
        CHECK(window.description.font.Height == (pixelsPerInch == 120 ? -14 : -11));
        CHECK(window.description.pixelsPerInch == pixelsPerInch);
        CHECK(!window.shown);
        REQUIRE(window.controls.size() == std::size(kDesign));

        for (const StoredPlace& stored : kDesign) {
            INFO(stored.name);
            const TControl* placed = control(*form, stored.name);
            REQUIRE(placed);
            const headless::Control& peer = peerOf(*placed);
            CHECK(peer.place.bounds == bounds(*placed));
            if (pixelsPerInch == 120)
                CHECK(peer.place.bounds == stored.bounds);
        }
        // The unlit bulb shows, the lit one waits under it, both unscaled.
        CHECK(peerOf(*form->Image1).visible);
        CHECK(!peerOf(*form->Image2).visible);
        CHECK(peerOf(*form->Image2).pictureWidth == 52);
        CHECK(peerOf(*form->Image2).pictureHeight == 54);
        CHECK(peerOf(*form->Image2).place.bounds == peerOf(*form->Image1).place.bounds);
        CHECK(peerOf(*form->Edit1).text == "4000");
        CHECK(peerOf(*form->Label3).text == "From: ");
    }
}

TEST_CASE("the keyboard stops at the edits only, in their stored tab order")
{
    struct Case {
        const char* name;
        const char* orders[3]; // of Edit1, Edit2, Edit3
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        { "as stored", { "1", "2", "3" }, { "Edit1", "Edit2", "Edit3" } },
        { "reversed", { "3", "2", "1" }, { "Edit3", "Edit2", "Edit1" } },
        { "rotated", { "2", "3", "1" }, { "Edit3", "Edit1", "Edit2" } },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        // Marked first, so that one edit's new number is not taken for another's old one.
        std::string definition = definitionWith("\"TabOrder\": 1", "\"TabOrder\": #1");
        for (const char* old : { "2", "3" }) {
            const std::string from = std::string("\"TabOrder\": ") + old;
            definition.replace(definition.find(from), from.size(), "\"TabOrder\": #" + std::string(old));
        }
        for (int edit = 0; edit < 3; ++edit) {
            const std::string mark = "#" + std::to_string(edit + 1);
            definition.replace(definition.find(mark), mark.size(), each.orders[edit]);
        }
        auto form = readForm(definition);
        std::vector<const headless::Control*> expected;
        for (const char* name : each.expected)
            expected.push_back(&peerOf(*control(*form, name)));
        CHECK(windowOf(*form).tabOrder == expected);
    }

    auto form = readForm(backend::loadResource("TForm1"));
    for (const TControl* each : form->Controls()) {
        INFO(each->Name);
        const headless::Control& peer = peerOf(*each);
        CHECK(peer.place.takesFocus == peer.is<backend::EditPeer>());
    }
}

TEST_CASE("the status line alone follows the window's bottom edge")
{
    auto form = readForm(backend::loadResource("TForm1"));
    for (const TControl* each : form->Controls()) {
        INFO(each->Name);
        const backend::Anchoring expected
            = each == form->StatusBar1 ? backend::Anchoring::BottomEdge : backend::Anchoring::None;
        CHECK(peerOf(*each).place.anchoring == expected);
    }
    CHECK(peerOf(*form->StatusBar1).is<backend::StatusBarPeer>());
}
