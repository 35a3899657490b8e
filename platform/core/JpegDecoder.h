// SPDX-License-Identifier: MIT
#pragma once
// Decodes JPEG pictures held in memory to plain RGB pixels, with no toolkit involved.

#include "SysUtils.h"

#include <cstddef>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 3 bytes, R G B, rows from top to bottom
};

// Decodes a whole JPEG picture; grayscale pictures come out as RGB too.
// Throws Exception "Invalid JPEG picture: <reason>" on data that is corrupt,
// truncated, larger than 4096 x 4096 pixels or in a form that cannot be shown as RGB.
RgbImage decodeJpeg(const unsigned char* data, std::size_t size);
