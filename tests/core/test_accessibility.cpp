// SPDX-License-Identifier: MIT
// What the core tells a screen reader through the backend: each field named
// by the label tied to it, each picture by its hint, and later changes
// followed.

#include "TestForms.h"

#include <doctest/doctest.h>

#include <iterator>
#include <utility>

TEST_CASE("each label is tied to its field and names it; each picture is named by its hint")
{
    auto form = readForm(backend::loadResource("TForm1"));
    const std::pair<TLabel*, TEdit*> rows[]
        = { { form->Label1, form->Edit1 }, { form->Label2, form->Edit2 }, { form->Label3, form->Edit3 } };
    const char* names[] = { "Local Port", "Message", "From" };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        INFO(names[i]);
        CHECK(peerOf(*rows[i].first).focusControl == &peerOf(*rows[i].second));
        CHECK(peerOf(*rows[i].second).accessibleName == names[i]);
        // The caption on screen keeps its colon and blanks.
        CHECK(peerOf(*rows[i].first).text != names[i]);
    }
    CHECK(peerOf(*form->Image1).accessibleName == "Lamp off");
    CHECK(peerOf(*form->Image2).accessibleName == "Lamp on");

    // Later captions and hints rename what they name, with the next frame.
    form->Label2->Caption = "Last message :  ";
    form->Image2->Hint = "Bulb lit";
    form->flush();
    CHECK(peerOf(*form->Edit2).accessibleName == "Last message");
    CHECK(peerOf(*form->Image2).accessibleName == "Bulb lit");
}
