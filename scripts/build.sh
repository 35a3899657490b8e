#!/bin/sh
# SPDX-License-Identifier: MIT
# Configures and builds udplamp with its tests into build/.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
