// SPDX-License-Identifier: MIT
#include "ApplicationRules.h"

#include "AnsiCodePage.h"

AnsiString applicationTitle(std::string_view programPath)
{
    auto folderEnd = programPath.find_last_of("/\\");
    std::string_view name = folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
    name = name.substr(0, name.find('.'));
    AnsiString title = utf8ToAnsi(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = ansiToLower(title[i]);
    return title;
}

AnsiString errorBoxText(const AnsiString& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}
