// SPDX-License-Identifier: MIT
// Properties that tell their owner only of a change: an assignment that
// leaves the value equal asks for no frame and sets nothing in the toolkit,
// and a frame sets only what changed.

#include "DecimalText.h"
#include "TestForms.h"

#include <doctest/doctest.h>

#include <string_view>

using namespace std::chrono_literals;

// Measures what an assignment sets off, first on a lone Property by counting calls to its owner,
// then on a whole form by watching its window. In the form test doctest runs the body afresh for
// each SUBCASE, so each starts with a newly read and shown form. The subcases share the closing
// check that the controls' total of unchangedSets has not grown since the start.
TEST_CASE("a property calls its owner only when an assignment changed its value")
{
    int calls = 0;
    Property<AnsiString> text { [&calls] { ++calls; }, "2 bytes received!" };
    struct Case {
        const char* name;
        std::function<void()> assign;
        bool changes;
    };
    // The order of the rows matters, as each starts from the text the one before it left. "Other
    // digits" leaves "20 bytes received!", which "2" joined with "0 bytes received!" then equals,
    // so no call may follow.
    const Case cases[] = {
        { "the same text", [&] { text = AnsiString("2 bytes received!"); }, false },
        { "the same text as a view", [&] { text = std::string_view("2 bytes received!"); }, false },
        { "the same count and literal", [&] { text = IntToStr(2) + " bytes received!"; }, false },
        // Joined texts compared whole, however the digits and literal split it.
        { "other digits, the same whole", [&] { text = IntToStr(20) + " bytes received!"; }, true },
        { "digits that run into the literal", [&] { text = IntToStr(2) + "0 bytes received!"; }, false },
        { "a literal one longer", [&] { text = IntToStr(20) + " bytes received!!"; }, true },
        { "a prefix of the text", [&] { text = IntToStr(20) + " bytes"; }, true },
        { "the empty text", [&] { text = ""; }, true },
        { "the empty text again", [&] { text = std::string_view(); }, false },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        const int before = calls;
        each.assign();
        CHECK(calls - before == (each.changes ? 1 : 0));
    }
    CHECK(text.get().empty());
}

TEST_CASE("an equal assignment asks for no frame, and a frame sets only what changed")
{
    auto form = readForm(backend::loadResource("TForm1"));
    form->Show();
    headless::Window& window = windowOf(*form);
    // A frame still waiting from Show would make the later checks on framePending meaningless.
    REQUIRE(!window.framePending());
    auto unchangedSets = [&] {
        int total = 0;
        for (const headless::Control* control : window.controls)
            total += control->unchangedSets;
        return total;
    };
    // Taken as a baseline, so that sets made while the form was built and shown do not count
    // against the subcases.
    const int setsAtStart = unchangedSets();
    const std::string fieldName = peerOf(*form->Edit1).accessibleName;
    REQUIRE(!fieldName.empty());

    SUBCASE("each kind's property set to the value it holds")
    {
        // The explicit AnsiString makes a separate copy, so equality has to be found by comparing
        // the values.
        form->Edit1->Text = AnsiString(form->Edit1->Text.get());
        form->Label1->Caption = AnsiString(form->Label1->Caption.get());
        form->StatusBar1->SimpleText = AnsiString(form->StatusBar1->SimpleText.get());
        form->Image1->Hint = AnsiString(form->Image1->Hint.get());
        form->Image1->Visible = bool(form->Image1->Visible);
        form->Caption = AnsiString(form->Caption.get());
        CHECK(!window.framePending());
    }
    SUBCASE("the bulb switched on and off again within one frame")
    {
        // The two bulbs start with opposite visibility, so each of the four assignments is a
        // change and a frame is asked for. By the time it runs both are back where they began, and
        // it must find nothing to set.
        const bool lit = form->Image2->Visible;
        form->Image2->Visible = !lit;
        form->Image1->Visible = lit;
        form->Image2->Visible = lit;
        form->Image1->Visible = !lit;
        REQUIRE(window.framePending());
        REQUIRE(headless::runEventLoopUntil([&] { return !window.framePending(); }, 1000ms));
    }
    SUBCASE("a label hidden and shown: the field it captions keeps its name, set once")
    {
        for (bool visible : { false, true, false, true }) {
            form->Label1->Visible = visible;
            // The peer takes over the change in the frame, so the loop must run before its
            // visibility is read.
            REQUIRE(headless::runEventLoopUntil([&] { return !window.framePending(); }, 1000ms));
            CHECK(peerOf(*form->Label1).visible == visible);
        }
        CHECK(peerOf(*form->Edit1).accessibleName == fieldName);
    }
    SUBCASE("a new caption renames the field it captions, once")
    {
        // The second assignment is equal to the first and falls into the same frame, so neither
        // the label nor the name of Edit1 may be set twice.
        form->Label1->Caption = "Listening on:";
        form->Label1->Caption = "Listening on:";
        REQUIRE(headless::runEventLoopUntil([&] { return !window.framePending(); }, 1000ms));
        CHECK(peerOf(*form->Label1).text == "Listening on:");
        CHECK(peerOf(*form->Edit1).accessibleName != fieldName);
    }
    CHECK(unchangedSets() == setsAtStart);
}
