#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/lint.sh
scripts/build.sh
# Every tier (docs/testing.md) but the packages' and the shipped programs'
# (emulated), which need the packages and come last.
cd build
ctest --output-on-failure --timeout 600 --label-exclude 'package|emulated'
cd ..

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang into build-asan/, plus a 30-second run of the datagram
# path's fuzzer. tests/shared/lsan.supp names the toolkit's own leaks, and why.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DUDPLAMP_SANITIZE=ON -DUDPLAMP_FUZZ=ON >/dev/null
cmake --build build-asan --parallel "$(nproc)"
cd build-asan
LSAN_OPTIONS="suppressions=$(pwd)/../tests/shared/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --timeout 600
cd ..

# udplamp.exe for Windows: cross-built, then run under Wine in its own tests.
# Where this machine cannot run 32-bit x86 code at all (some virtual machines
# cannot), 32-bit Wine cannot start: the same sources are then built as a
# 64-bit program and tested under 64-bit Wine instead.
scripts/build-win32.sh
windows_build=build-win32
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo "This machine cannot run 32-bit x86 programs: testing the 64-bit build of the Windows program instead."
    # The shipped 32-bit program's headers need no Wine to be read.
    (cd build-win32 && ctest --output-on-failure --tests-regex '^exe_headers$')
    scripts/build-win32.sh x86_64
    windows_build=build-win64
fi
cd "$windows_build"
ctest --output-on-failure --timeout 600
cd ..

# The packages: the Debian package (lintian, the validators, installed, run and
# removed with apt in a throwaway root) and the Windows zip and installer (run
# under Wine), made by scripts/package.sh as the tests' fixture; then the
# shipped 32-bit exe and installer themselves, in an emulated i386 machine
# where this one runs no 32-bit code (emulated).
cd build
ctest --output-on-failure --label-regex 'package|emulated'
cd ..
