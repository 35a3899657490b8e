// SPDX-License-Identifier: MIT
#pragma once
// Where the stored definition places each control, at the design resolution
// of 120 dpi: what the layout tests of the core and of the Qt backend expect.

#include "Backend.h"

struct StoredPlace {
    const char* name;
    backend::Bounds bounds;
};

inline constexpr StoredPlace kDesign[] = {
    { "Label1", { 10, 10, 66, 16 } },
    { "Label2", { 10, 39, 60, 16 } },
    { "Label3", { 10, 69, 37, 16 } },
    { "Image1", { 295, 30, 52, 54 } },
    { "Image2", { 295, 30, 52, 54 } },
    { "StatusBar1", { 0, 110, 372, 19 } },
    { "Edit1", { 79, 10, 208, 24 } },
    { "Edit2", { 79, 39, 208, 24 } },
    { "Edit3", { 79, 69, 208, 24 } },
};
