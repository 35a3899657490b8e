// SPDX-License-Identifier: MIT
#pragma once
// Decodes JPEG pictures held in memory to plain RGB pixels, with no toolkit involved.

#include "RgbImage.h"

#include <cstddef>

// Decodes a whole JPEG picture; grayscale pictures come out as RGB too.
// Throws Exception "Invalid JPEG picture: <reason>" on data that is corrupt,
// truncated, larger than 4096 x 4096 pixels or in a form that cannot be shown as RGB.
RgbImage decodeJpeg(const unsigned char* data, std::size_t size);
