#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds every package a second time and compares it bit for bit with the first
# build's: the Debian package, the Windows zip and installer that
# scripts/package.sh made in dist/, and udplamp.exe, 32-bit from build-win32/
# and 64-bit from build-win64/. The second build runs from a copy of the tree in
# another folder, later, in a time zone 14 hours ahead of UTC (so mostly on
# another day), under another umask and another locale, with no
# SOURCE_DATE_EPOCH given. (Not under faketime: dpkg-source, fetching
# libjpeg-turbo's source, fails to set its files' dates under it.) Each
# artifact that differs is named, with the first differing byte and
# diffoscope's view of the difference; the copy is then kept for a closer look.
# Usage: reproducible_test.sh scratch-folder
set -eu
[ $# -eq 1 ] || { echo "usage: $0 scratch-folder" >&2; exit 2; }
cd "$(dirname "$0")/../.."
top=$(pwd)
scratch=$1
fail() { echo "FAIL: $*"; exit 1; }

version=$(sed -n 's/^project(udplamp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
# The first build's: the packages from package_build and the 64-bit program,
# brought up to date here as the installer's test does.
scripts/build-win32.sh x86_64 >/dev/null

# The copy: the tree without its builds, packages and history.
rm -rf "$scratch"
copy=$scratch/udplamp
mkdir -p "$copy"
tar -C "$top" --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=./.cache -cf - . | tar -C "$copy" -xf -
# The clean root the Debian package is built in, shared rather than made
# again: hard links, as it is only read and apt only adds files to its caches.
if [ -d build-package/root/system ]; then
    mkdir -p "$copy/build-package"
    cp -al build-package/root "$copy/build-package/root"
fi

# What differs from the first build's surroundings, whoever calls.
if [ "$(umask)" = 0002 ]; then mask=022; else mask=002; fi
if [ "$(locale charmap 2>/dev/null)" = UTF-8 ]; then language=C; else language=C.UTF-8; fi
zone=Pacific/Kiritimati
[ "${TZ:-}" != "$zone" ] || zone=Etc/GMT+12
second_log=$scratch/build.log
# The tests are left out of the second build's Windows programs: they are not
# shipped and take longer to build than the program.
# shellcheck disable=SC2016 # the inner shell expands its arguments
if ! env -i PATH="$PATH" HOME="$scratch" TZ="$zone" LC_ALL="$language" \
    sh -c 'umask "$1" && cd "$2" &&
        scripts/build-win32.sh i686 -DUDPLAMP_TESTS=OFF && scripts/build-win32.sh x86_64 -DUDPLAMP_TESTS=OFF &&
        scripts/package.sh' second "$mask" "$copy" >"$second_log" 2>&1; then
    tail -n 40 "$second_log"
    fail "the second build failed (umask $mask, LC_ALL=$language, TZ=$zone): $second_log"
fi
echo "second build: umask $mask, LC_ALL=$language, TZ=$zone, in $copy"

differ=""
compare() {
    name=$1 first=$2 second=$3
    [ -f "$first" ] || fail "the first build made no $first"
    [ -f "$second" ] || fail "the second build made no $second"
    if cmp -s "$first" "$second"; then
        echo "same: $name"
        return
    fi
    differ="$differ $name"
    echo "DIFFERS: $name: $(cmp "$first" "$second" 2>&1 | head -n 1)"
    diffoscope --no-progress --text - --max-text-report-size 20000 "$first" "$second" | head -n 150 || true
}
set -- dist/udplamp_"$version"-*_"$arch".deb
[ $# -eq 1 ] || fail "expected one dist/udplamp_$version-*_$arch.deb, found: $*"
deb=$1
compare "the Debian package" "$deb" "$copy/$deb"
compare "udplamp.exe, 32-bit" build-win32/app/udplamp.exe "$copy/build-win32/app/udplamp.exe"
compare "udplamp.exe, 64-bit" build-win64/app/udplamp.exe "$copy/build-win64/app/udplamp.exe"
compare "the zip" "dist/udplamp-$version-win32.zip" "$copy/dist/udplamp-$version-win32.zip"
compare "the installer" "dist/udplamp-$version-setup.exe" "$copy/dist/udplamp-$version-setup.exe"

[ -z "$differ" ] || fail "the two builds differ in:$differ (the second build is kept in $copy)"
rm -rf "$scratch"
