// SPDX-License-Identifier: MIT
#include "FormatIPv4.h"

#include <charconv>

// Writes the four bytes from the highest down, with a dot after each but the last; the longest
// text and its terminator just fill the buffer.
std::size_t formatIPv4(std::uint32_t address, char (&buffer)[16])
{
    char* out = buffer;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out = std::to_chars(out, buffer + sizeof buffer, (address >> shift) & 0xFF).ptr;
        if (shift)
            *out++ = '.';
    }
    *out = '\0';
    return static_cast<std::size_t>(out - buffer);
}
