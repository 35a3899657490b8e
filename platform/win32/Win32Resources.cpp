// SPDX-License-Identifier: MIT
#include "Backend.h"

#include <windows.h>

// Data is stored in the program file as RCDATA resources under its name.
std::string backend::loadResource(std::string_view name)
{
    const std::string key(name);
    HMODULE program = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceA(program, key.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw Exception("Resource '" + key + "' not found");
    return std::string(static_cast<const char*>(data), SizeofResource(program, found));
}
