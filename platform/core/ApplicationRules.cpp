// SPDX-License-Identifier: MIT
#include "ApplicationRules.h"

#include "Backend.h"
#include "Utf8.h"

std::string applicationTitle(std::string_view programPath)
{
    auto folderEnd = programPath.find_last_of("/\\");
    std::string_view name = folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
    name = name.substr(0, name.find('.'));
    // The first character is the first code point, however many bytes it
    // takes; the system's case mapping lowers the rest, whatever the script.
    const std::u32string characters = utf8ToUtf32(name);
    if (characters.empty())
        return {};
    return utf32ToUtf8(characters.substr(0, 1)) + backend::lowerCase(utf32ToUtf8(characters.substr(1)));
}

AnsiString errorBoxText(const AnsiString& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}
