#!/bin/sh
# Installs what is missing, builds, and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --timeout 600
cd ..

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang into build-asan/, plus a 30-second run of the datagram
# path's fuzzer. tests/lsan.supp names the toolkit's own leaks, and why.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DUDPLAMP_SANITIZE=ON -DUDPLAMP_FUZZ=ON >/dev/null
cmake --build build-asan --parallel "$(nproc)"
cd build-asan
LSAN_OPTIONS="suppressions=$(pwd)/../tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --timeout 600
cd ..

# udplamp.exe for Windows: cross-built, then run under Wine in its own test.
scripts/build-win32.sh
cd build-win32
ctest --output-on-failure --timeout 600
cd ..

# The packages: the Debian package (lintian, the validators, installed, run and
# removed with apt) and the Windows zip and installer (run under Wine).
scripts/package.sh
tests/package_test.sh
