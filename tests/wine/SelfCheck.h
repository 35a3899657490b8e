// SPDX-License-Identifier: MIT
#pragma once
// What a helper that checks from inside its own process reports, as
// tests/wine_identity_test.sh reads it: a line "FAIL: ..." for each fault,
// then exit code 1, or "PASS" and exit code 0.

#include <cstdio>
#include <string>

inline int g_faults = 0;

inline void check(bool holds, const std::string& what)
{
    if (!holds) {
        std::printf("FAIL: %s\n", what.c_str());
        ++g_faults;
    }
}

// The helper's exit code.
inline int verdict()
{
    if (g_faults != 0)
        return 1;
    std::printf("PASS\n");
    return 0;
}
