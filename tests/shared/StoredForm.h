// SPDX-License-Identifier: MIT
#pragma once
// What every test of the real form shares, whatever its backend: the main
// window's title as its definition stores it, that definition with one text
// replaced, and a control found by name.

#include "Backend.h"
#include "TForm.h"

#include <string>

inline constexpr const char* kCaption = "Kyt VCL ZUD Arozadi Dididudi - Dozo";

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

// The form's control of that name, or none.
inline TControl* control(const TForm& form, const std::string& name)
{
    for (TControl* each : form.Controls()) {
        if (each->Name == name)
            return each;
    }
    return nullptr;
}
