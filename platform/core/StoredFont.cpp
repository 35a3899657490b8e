// SPDX-License-Identifier: MIT
#include "TFont.h"

#include "StoredValue.h"

void TFont::read(const StoredValue& stored)
{
    stored.forEachMember([this](std::string_view name, const StoredValue& value) {
        if (name == "Name")
            Name = value.text();
        else if (name == "Height")
            Height = value.integer();
        else if (name == "Charset")
            Charset = value.text();
        else if (name == "Color")
            Color = value.text();
        else if (name == "Style") {
            if (!value.isEmptyList())
                value.fail("only the plain style is supported");
        } else
            value.fail("unknown property");
    });
}
