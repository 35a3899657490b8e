// SPDX-License-Identifier: MIT
#pragma once
// The program's icon, stored as MAINICON in PNG.

#include <QIcon>
#include <QImage>

#include <string>

// No icon is larger than this a side; 4096 × 4096 in RGBA is 64 MB already.
inline constexpr unsigned kIconSideLimit = 4096;

// PNG bytes as an image, or a null image when they are not a PNG or claim
// more than kIconSideLimit pixels a side.
QImage decodeIconPng(const std::string& bytes);

// The icon read from its PNG bytes, or a null icon when they are not a PNG.
QIcon programIcon();
