// SPDX-License-Identifier: MIT
#pragma once
// What the core's tests share: a form made from the stored definition on the
// headless backend, a form made around one control of a kind, and their
// records there.

#include "FormBuilder.h"
#include "HeadlessBackend.h"
#include "StoredForm.h"
#include "Unit1.h"

#include <memory>
#include <string>
#include <string_view>

// The real form read from a definition, its window made, OnCreate not yet run.
inline std::unique_ptr<TForm1> readForm(const std::string& definition, int pixelsPerInch = 120)
{
    auto form = std::make_unique<TForm1>(nullptr);
    buildForm(*form, definition, pixelsPerInch);
    return form;
}

inline headless::Window& windowOf(const TForm& form)
{
    return headless::windowOf(form.Handle());
}

inline const headless::Control& peerOf(const TControl& control)
{
    return headless::controlOf(control.Handle());
}

// The class name a definition stores each kind of control under: one line a kind.
template <class Kind> inline constexpr std::string_view kStoredClass = Kind::kNoStoredClassGiven;
template <> inline constexpr std::string_view kStoredClass<TLabel> = "TLabel";
template <> inline constexpr std::string_view kStoredClass<TEdit> = "TEdit";
template <> inline constexpr std::string_view kStoredClass<TImage> = "TImage";
template <> inline constexpr std::string_view kStoredClass<TStatusBar> = "TStatusBar";

// A form that holds one control of Kind, Control1, and nothing else: for a
// kind's roads that the real form never takes (a label that keeps its stored
// size, say), through the real reader, scaling and peers.
template <class Kind> class FormWith : public TForm {
public:
    using TForm::TForm;
    Kind* Control1 = nullptr;

    const PublishedNames& published() const override
    {
        static const PublishedNames names { "TFormWith", { publishedField("Control1", &FormWith::Control1) }, {} };
        return names;
    }
};

// A FormWith<Kind> read from a definition whose one component stores the
// given properties (JSON members: "\"Caption\": \"Port:\", \"Width\": 40"),
// designed at 96 pixels per inch with a font 13 pixels high, scaled to
// pixelsPerInch and its window made.
template <class Kind> std::unique_ptr<FormWith<Kind>> formWith(const std::string& properties, int pixelsPerInch = 96)
{
    const std::string definition = R"({ "class": "TFormWith", "name": "Form1", "Width": 300, "Height": 200,
        "Font": { "Name": "MS Sans Serif", "Height": -11 }, "PixelsPerInch": 96, "TextHeight": 13,
        "components": [ { "class": ")"
        + std::string(kStoredClass<Kind>) + R"(", "name": "Control1")" + (properties.empty() ? "" : ", ") + properties
        + " } ] }";
    auto form = std::make_unique<FormWith<Kind>>(nullptr);
    buildForm(*form, definition, pixelsPerInch);
    return form;
}
