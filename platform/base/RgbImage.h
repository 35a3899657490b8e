// SPDX-License-Identifier: MIT
#pragma once
// A decoded picture as plain RGB pixels, which the core decodes and a backend draws.

#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 3 bytes, R G B, rows from top to bottom
};
