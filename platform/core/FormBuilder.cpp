// SPDX-License-Identifier: MIT
#include "FormBuilder.h"

#include "Backend.h"
#include "FormReader.h"
#include "FormScaling.h"
#include "TForm.h"

// Runs the three steps in a fixed order: scaling needs the controls the reader made, and the
// window is created from the scaled layout.
void buildForm(TForm& form, std::string_view definition)
{
    buildForm(form, definition, backend::screenPixelsPerInch());
}

void buildForm(TForm& form, std::string_view definition, int pixelsPerInch)
{
    readFormDefinition(form, definition);
    scaleForm(form, pixelsPerInch, backend::textExtent);
    form.createWindow();
}
