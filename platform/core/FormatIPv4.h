// SPDX-License-Identifier: MIT
#pragma once
// A sender's IPv4 address as the program shows it, written into a buffer the
// caller owns so that announcing a datagram allocates nothing.

#include <cstddef>
#include <cstdint>

// "a.b.c.d" into the buffer, no leading zeros; returns the text's length (at
// most 15). The address is in host byte order.
std::size_t formatIPv4(std::uint32_t address, char (&buffer)[16]);
