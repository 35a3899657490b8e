// SPDX-License-Identifier: MIT
// What any program sees of the Windows around it, for the tests to check that
// a condition they set up really reaches a program: the wall clock as the
// program reads it, and which DLL a load by bare name finds.
//
// Usage: system_probe clock        prints "Clock=<seconds since 1970>"
//        system_probe load <dll>   loads the DLL by its bare name, as a
//                                  careless program would; prints "Loaded=yes|no"

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wstring(argv[1]) == L"clock") {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        const unsigned long long ticks
            = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
        // 100 ns ticks since 1601; 11644473600 s from then to 1970.
        std::printf("Clock=%llu\n", ticks / 10000000ULL - 11644473600ULL);
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"load") {
        HMODULE module = LoadLibraryW(argv[2]);
        std::printf("Loaded=%s\n", module ? "yes" : "no");
        return 0;
    }
    std::fprintf(stderr, "usage: system_probe clock | load <dll>\n");
    return 2;
}
