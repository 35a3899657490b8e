// SPDX-License-Identifier: MIT
#pragma once
// What the core's tests share: the stored form definition, whole or with one
// text replaced, and a form read from it on the headless backend.

#include "FormBuilder.h"
#include "HeadlessBackend.h"
#include "Unit1.h"

#include <memory>
#include <string>

// The form's stored definition with one text replaced, for roads that only
// another stored text can take. Returns it unchanged when the text is missing.
inline std::string definitionWith(const std::string& from, const std::string& to)
{
    std::string definition = backend::loadResource("TForm1");
    const auto at = definition.find(from);
    if (at != std::string::npos)
        definition.replace(at, from.size(), to);
    return definition;
}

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
