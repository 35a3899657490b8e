#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what building and running need, builds the program alone (a new
# build/ is configured without the tests, benchmarks and fuzz helpers; an
# existing one keeps its settings), and opens the window.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUDPLAMP_TESTS=OFF
fi
cmake --build build --target udplamp --parallel "$(nproc)"
exec build/app/udplamp
