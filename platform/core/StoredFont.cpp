// SPDX-License-Identifier: MIT
#include "StoredFont.h"

#include "StoredValue.h"

// Fills the font member by member, so a member that is not stored leaves the font's value as it
// was, while an unknown name fails.
void readStoredFont(const StoredValue& stored, TFont& font)
{
    stored.forEachMember([&font](std::string_view name, const StoredValue& value) {
        if (name == "Name")
            font.Name = value.text();
        else if (name == "Height")
            font.Height = value.integer();
        else if (name == "Charset" || name == "Color")
            static_cast<void>(value.text()); // a text, as stored; unused
        else if (name == "Style") {
            // Style is stored as a list; plain means empty.
            if (!value.isEmptyList())
                value.fail("only the plain style is supported");
        } else
            value.fail("unknown property");
    });
}
