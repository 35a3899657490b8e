#!/bin/sh
# SPDX-License-Identifier: MIT
# Configures and builds udplamp with its tests, benchmarks and fuzz helpers
# into build/ (also where scripts/run.sh configured it without them).
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUDPLAMP_TESTS=ON
cmake --build build --parallel "$(nproc)"
