// SPDX-License-Identifier: MIT
#include "AccessibleText.h"

// Cuts trailing blanks and colons in any order; a caption of nothing else gives an empty name.
AnsiString accessibleNameFromCaption(std::string_view caption)
{
    std::size_t end = caption.find_last_not_of(" :");
    return AnsiString(end == std::string_view::npos ? std::string_view() : caption.substr(0, end + 1));
}
