// SPDX-License-Identifier: MIT
// Each kind of control on a form of its own (formWith): what its definition
// stores reaches its peer, a change reaches it with the next frame, and it
// sizes itself as its stored properties say, on roads the real form never
// takes.

#include "TestForms.h"

#include <doctest/doctest.h>

#include <type_traits>
#include <utility>

namespace {

// What the peer of a kind shows of the text under test.
using PeerText = std::string headless::Control::*;

template <class Kind> void checkShownText(const std::string& stored, TextMember<Kind> member, PeerText shows)
{
    INFO(kStoredClass<Kind>, ".", stored);
    auto form = formWith<Kind>("\"" + stored + "\": \"as stored\"");
    Kind& control = *form->Control1;
    const headless::Control& peer = peerOf(control);
    CHECK((control.*member).get() == "as stored");
    CHECK(peer.*shows == "as stored");
    form->Show();
    control.*member = "changed";
    CHECK(peer.*shows == "as stored"); // not before the frame
    form->flush();
    CHECK(peer.*shows == "changed");
    CHECK(peer.unchangedSets == 0);
}

template <class Kind> backend::Bounds placed(const std::unique_ptr<FormWith<Kind>>& form)
{
    return peerOf(*form->Control1).place.bounds;
}

} // namespace

TEST_CASE("each kind's shown text is read, shown on its new peer and pushed with the next frame")
{
    checkShownText<TLabel>("Caption", &TLabel::Caption, &headless::Control::text);
    checkShownText<TEdit>("Text", &TEdit::Text, &headless::Control::text);
    checkShownText<TStatusBar>("SimpleText", &TStatusBar::SimpleText, &headless::Control::text);
    checkShownText<TImage>("Hint", &TImage::Hint, &headless::Control::accessibleName);

    auto form = formWith<TLabel>("");
    form->Caption = "a new title";
    CHECK(windowOf(*form).caption.empty());
    form->flush();
    CHECK(windowOf(*form).caption == "a new title");
}

TEST_CASE("a control takes its own size only where its kind and AutoSize say, once the layout is rescaled")
{
    // Designed at 96 pixels per inch with text 13 pixels high; at 192 the
    // headless font's text is 25 high and 6 pixels a character, so stored
    // places and sizes grow by 25/13, rounded to the nearest.
    struct Case {
        const char* name;
        std::function<backend::Bounds()> placed; // where the peer was made
        backend::Bounds expected;
    };
    const std::string label = R"("Left": 10, "Top": 10, "Width": 66, "Height": 16, "Caption": "Port: ")";
    const std::string image = R"("Left": 10, "Top": 10, "Width": 10, "Height": 10, "Picture": "bulb-lit.jpg")";
    const std::string edit = R"("Left": 10, "Top": 10, "Width": 66, "Height": 24)";
    const Case cases[] = {
        { "a label sized to its caption's characters, the trailing blank left out",
            [&] { return placed(formWith<TLabel>(label, 192)); }, { 19, 19, 30, 25 } },
        { "a label that keeps its stored size, scaled",
            [&] { return placed(formWith<TLabel>(label + R"(, "AutoSize": false)", 192)); }, { 19, 19, 127, 31 } },
        { "a label at the design's own text height: as stored", [&] { return placed(formWith<TLabel>(label, 96)); },
            { 10, 10, 66, 16 } },
        { "a picture sized to its picture, never scaled",
            [&] { return placed(formWith<TImage>(image + R"(, "AutoSize": true)", 192)); }, { 19, 19, 52, 54 } },
        { "a picture that keeps its stored size, scaled", [&] { return placed(formWith<TImage>(image, 192)); },
            { 19, 19, 19, 19 } },
        { "an edit as high as a line of its text and its frame", [&] { return placed(formWith<TEdit>(edit, 192)); },
            { 19, 19, 127, 33 } },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        const backend::Bounds bounds = each.placed();
        CHECK(bounds.left == each.expected.left);
        CHECK(bounds.top == each.expected.top);
        CHECK(bounds.width == each.expected.width);
        CHECK(bounds.height == each.expected.height);
    }
}

// What a peer takes only as it is made cannot be assigned once it stands,
// where the assignment would compile and move nothing; what it follows can.
template <class Value> constexpr bool kAssignable = std::is_assignable_v<Value, Value>;
static_assert(!kAssignable<decltype((std::declval<TControl&>().Left))>);
static_assert(!kAssignable<decltype((std::declval<TControl&>().Width))>);
static_assert(!kAssignable<decltype((std::declval<TLabel&>().AutoSize))>);
static_assert(!kAssignable<decltype((std::declval<TEdit&>().TabOrder))>);
static_assert(!kAssignable<decltype((std::declval<TImage&>().Picture))>);
static_assert(!kAssignable<decltype((std::declval<TForm&>().Height))>);
static_assert(std::is_assignable_v<decltype((std::declval<TLabel&>().Caption)), AnsiString>);
static_assert(std::is_assignable_v<decltype((std::declval<TControl&>().Visible)), bool>);
