#!/bin/sh
# Installs what is missing, builds, and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --timeout 600
cd ..

# udplamp.exe for Windows: cross-built, then run under Wine in its own test.
scripts/build-win32.sh
cd build-win32
ctest --output-on-failure --timeout 600
