// SPDX-License-Identifier: MIT
#pragma once
// What the core's tests share: a form made from the stored definition on the
// headless backend, and its records there.

#include "FormBuilder.h"
#include "HeadlessBackend.h"
#include "StoredForm.h"
#include "Unit1.h"

#include <memory>
#include <string>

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
