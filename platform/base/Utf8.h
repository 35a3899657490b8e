// SPDX-License-Identifier: MIT
#pragma once
// UTF-8, in which the toolkits spell file names and whatever lies beyond the
// ANSI page, to and from code points.

#include <string>
#include <string_view>

// Each character's code point. A byte that starts no whole sequence becomes
// U+FFFD and decoding goes on at the next byte; a whole sequence for a
// surrogate or for a code point beyond U+10FFFF becomes one U+FFFD.
std::u32string utf8ToUtf32(std::string_view text);

// Code points that are no character (surrogates, beyond U+10FFFF) become U+FFFD.
std::string utf32ToUtf8(std::u32string_view text);
