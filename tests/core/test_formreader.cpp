// SPDX-License-Identifier: MIT
// The stored form definition: read whole into the real form, or refused with
// an error that names what is wrong.

#include "TestForms.h"

#include <doctest/doctest.h>

#include <vector>

// The definition goes in unaltered, so a mismatch here comes from the reader or from an edit to
// the stored form. The later cases alter this same text, which makes this one the baseline they
// rely on.
TEST_CASE("the stored definition is read whole into the real form")
{
    auto form = std::make_unique<TForm1>(nullptr);
    buildForm(*form, backend::loadResource("TForm1"));
    CHECK(form->Name == "Form1");
    CHECK(form->Caption.get() == kCaption);
    // Only that a handler is bound is checked, not which one. Neither is called, so the form stays
    // as it was read.
    CHECK(static_cast<bool>(form->OnCreate));
    CHECK(static_cast<bool>(form->NMUDP1->OnDataReceived));
    CHECK(form->NMUDP1->LocalPort.get() == 0); // stored, not yet listening
    // Captions are compared with their colons and trailing blanks, which the reader must keep.
    CHECK(form->Label1->Caption.get() == "Local Port: ");
    CHECK(form->Label2->Caption.get() == "Message:");
    CHECK(form->Label3->Caption.get() == "From: ");
    CHECK(form->Edit1->Text.get() == "4000");
    CHECK(form->Edit2->Text.get() == "");
    // The second pair of parentheses makes this one bool, since doctest cannot take apart an
    // expression joined by &&.
    CHECK((form->Image1->Visible && !form->Image2->Visible));
    CHECK(form->Image1->Picture.width == 52);
    CHECK(form->Image2->Picture.height == 54);
    // Each label captions the field on its row; each picture says what it shows.
    CHECK(form->Label1->FocusControl == form->Edit1);
    // Labels are created before the edits they name: Label2 is second and Edit2 eighth. The stored
    // name can thus become a pointer only once the later control exists.
    CHECK(form->Label2->FocusControl == form->Edit2);
    CHECK(form->Label3->FocusControl == form->Edit3);
    CHECK(form->Image1->Hint.get() == "Lamp off");
    CHECK(form->Image2->Hint.get() == "Lamp on");

    // Stored order is creation order; the form lists its controls in it.
    std::vector<std::string> names;
    for (TControl* control : form->Controls())
        names.push_back(control->Name);
    // NMUDP1 is missing from the list because it is a component but no control.
    CHECK(names
        == std::vector<std::string> {
            "Label1", "Label2", "Label3", "Image1", "Image2", "StatusBar1", "Edit1", "Edit2", "Edit3" });
}

// Each case swaps one piece of the good definition for a broken one and looks for its error text
// within the exception's message.
TEST_CASE("a broken definition is refused with an error that names what is wrong")
{
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string error;
    };
    // The first text must match the stored definition character for character, blanks and line
    // breaks included, so rewording the form can mean updating this table.
    const Case cases[] = {
        { "not JSON", "{", "[", "Form definition TForm1: not valid JSON" },
        { "truncated", "\"NMUDP1DataReceived\" }\n  ]\n}", "", "not valid JSON" },
        { "another class", "\"class\": \"TForm1\"", "\"class\": \"TForm2\"", "stored for another class" },
        { "unknown property", "\"TabOrder\": 1", "\"TabOrdr\": 1", "Form1.Edit1: unknown property 'TabOrdr'" },
        { "text of the wrong type", "\"Text\": \"4000\"", "\"Text\": 4000", "Form1.Edit1.Text: expected a text" },
        { "component missing", "\"name\": \"Edit3\"", "\"name\": \"Edit4\"",
            "Form1.Edit4: the form has no field of this name" },
        { "unknown handler", "\"FormCreate\"", "\"FormDestroy\"", "Form1.OnCreate: no handler named 'FormDestroy'" },
        { "handler of another event", "\"OnCreate\": \"FormCreate\"", "\"OnCreate\": \"NMUDP1DataReceived\"",
            "does not fit this event" },
        { "component of the wrong kind", "{ \"class\": \"TEdit\", \"name\": \"Edit1\"",
            "{ \"class\": \"TLabel\", \"name\": \"Edit1\"", "Form1.Edit1: unknown property 'TabOrder'" },
        { "unknown class", "\"class\": \"TStatusBar\"", "\"class\": \"TProgressBar\"",
            "unknown component class 'TProgressBar'" },
        { "twice the same name", "\"name\": \"Label2\"", "\"name\": \"Label1\"",
            "Form1.Label1: a second component of this name" },
        { "picture not stored", "bulb-lit.jpg", "bulb-dim.jpg", "Resource 'bulb-dim.jpg' not found" },
        { "not ASCII", "Message:", "M\xC3\xA9ssage:", "texts must be ASCII" },
        { "caption for no control", "\"FocusControl\": \"Edit2\"", "\"FocusControl\": \"Edit9\"",
            "Form1.Label2: FocusControl 'Edit9' is no control of the form" },
        { "caption for a component that is no control", "\"FocusControl\": \"Edit3\"", "\"FocusControl\": \"NMUDP1\"",
            "Form1.Label3: FocusControl 'NMUDP1' is no control of the form" },
        { "caption's control not a name", "\"FocusControl\": \"Edit1\"", "\"FocusControl\": 7",
            "Form1.Label1.FocusControl: expected a text" },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        const std::string definition = definitionWith(each.from, each.to);
        // Without a change the reader would rightly accept the definition, and the failure would
        // point at the wrong place. REQUIRE ends the whole test case, so the remaining rows do not
        // run.
        REQUIRE_MESSAGE(definition != backend::loadResource("TForm1"), "the case changes nothing");
        // A new form for each row keeps components from a half-finished build out of the next one.
        auto form = std::make_unique<TForm1>(nullptr);
        try {
            buildForm(*form, definition);
            // FAIL_CHECK records the failure and lets the remaining rows run.
            FAIL_CHECK("the definition was accepted");
        } catch (const Exception& failure) {
            INFO("the error: ", failure.Message);
            CHECK(failure.Message.find(each.error) != std::string::npos);
        }
    }
}

// Changing only the class, as the table does, stops at TabOrder, a property a label lacks. Here
// the whole entry shrinks to class and name, so reading gets as far as comparing the component
// with its field's type.
TEST_CASE("a component of the wrong kind for its field is refused")
{
    const std::string definition
        = definitionWith("{ \"class\": \"TEdit\", \"name\": \"Edit1\", \"Left\": 79, \"Top\": 10, \"Width\": 208, "
                         "\"Height\": 24, \"TabOrder\": 1, \"Text\": \"4000\" }",
            "{ \"class\": \"TLabel\", \"name\": \"Edit1\" }");
    REQUIRE_MESSAGE(definition != backend::loadResource("TForm1"), "the case changes nothing");
    auto form = std::make_unique<TForm1>(nullptr);
    try {
        buildForm(*form, definition);
        FAIL("the definition was accepted");
    } catch (const Exception& failure) {
        // The whole message is compared here, not a part of it.
        CHECK(failure.Message == "Form definition Form1.Edit1: is not of the kind its field holds");
    }
}
