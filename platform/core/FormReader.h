// SPDX-License-Identifier: MIT
#pragma once
// Reads a form's stored definition: the window's properties, then its
// components in stored order, with fields and handlers bound by name.

#include <string_view>

class TForm;

// Throws Exception naming the form, the component and what is wrong.
void readFormDefinition(TForm& form, std::string_view definition);
