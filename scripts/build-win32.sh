#!/bin/sh
# SPDX-License-Identifier: MIT
# Cross-builds udplamp.exe, a static 32-bit Windows program, into build-win32/.
# "scripts/build-win32.sh x86_64" builds the same sources as a 64-bit program
# into build-win64/, for machines that can run only 64-bit code under Wine.
# Options after the architecture go to CMake's configure step: the second
# build of tests/package/reproducible_test.sh turns the tests off with them.
# libjpeg comes from Debian's source of libjpeg-turbo, built there for the
# target; nlohmann-json and doctest, header-only, are copied there so that the
# cross build sees them and nothing else of the host's headers.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
arch=${1:-i686}
[ $# -eq 0 ] || shift
case $arch in
i686) out=build-win32 ;;
x86_64) out=build-win64 ;;
*) echo "usage: $0 [i686|x86_64 [CMake options]]" >&2; exit 2 ;;
esac
deps="$root/$out/deps"
toolchain="$root/cmake/mingw-w64-$arch.cmake"

if [ ! -f "$deps/lib/libjpeg.a" ]; then
    rm -rf "$out/libjpeg-turbo"
    mkdir -p "$out/libjpeg-turbo"
    (cd "$out/libjpeg-turbo" && apt-get source -qq libjpeg-turbo)
    source=$(find "$out/libjpeg-turbo" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
    [ -n "$source" ] || { echo "libjpeg-turbo's source was not fetched" >&2; exit 1; }
    # The library's version text carries a build date: that of its Debian
    # version, so that every build of the same source says the same.
    built=$(date -u -d "@$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)" +%Y%m%d)
    cmake -S "$source" -B "$out/libjpeg-turbo/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD="$built" \
        -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF >/dev/null
    cmake --build "$out/libjpeg-turbo/build" --parallel "$(nproc)" >/dev/null
    cmake --install "$out/libjpeg-turbo/build" >/dev/null
fi

if [ ! -f "$deps/include/nlohmann/json.hpp" ]; then
    mkdir -p "$deps/include" "$deps/share/cmake"
    cp -r /usr/include/nlohmann "$deps/include/"
    cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
fi
if [ ! -f "$deps/include/doctest/doctest.h" ]; then
    mkdir -p "$deps/include"
    cp -r /usr/include/doctest "$deps/include/"
fi

cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DCMAKE_BUILD_TYPE=MinSizeRel "$@"
cmake --build "$out" --parallel "$(nproc)"
