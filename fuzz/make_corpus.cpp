// SPDX-License-Identifier: MIT
// Writes the payload of every case in the datagram table as one file of the
// fuzzer's seed corpus: make_corpus tests/shared/datagrams.txt corpus-dir

#include "DatagramCases.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_corpus datagrams.txt corpus-dir\n");
        return 2;
    }
    std::filesystem::create_directories(argv[2]);
    int number = 0;
    for (const DatagramCase& row : readDatagramCases(argv[1])) {
        std::ofstream file(std::filesystem::path(argv[2]) / ("case-" + std::to_string(++number)), std::ios::binary);
        file.write(row.payload.data(), static_cast<std::streamsize>(row.payload.size()));
    }
    return 0;
}
