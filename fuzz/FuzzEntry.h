// SPDX-License-Identifier: MIT
#pragma once
// libFuzzer's entry points, which the corpus runner calls too.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
