#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes udplamp's Windows packages in the given folder (dist/ unless given):
#   udplamp-<version>-win32.zip  udplamp.exe with its licence, the third-party
#       notices and a README for Windows users
#   udplamp-<version>-setup.exe  the same files in an NSIS installer
# from build-win32/, which scripts/build-win32.sh brings up to date first.
# scripts/package.sh runs it. With UDPLAMP_SIGN_CERT and UDPLAMP_SIGN_KEY set,
# udplamp.exe (before the zip and the installer take it), the installer and
# its uninstaller are signed (scripts/sign-windows.sh); without them nothing
# is signed.
# Usage: package-windows.sh [folder]
set -eu
# The files' modes in the zip are the build's, whatever the caller's umask.
umask 022
out=$(realpath -m "${1:-dist}")
cd "$(dirname "$0")/.."
top=$(pwd)

version=$(sed -n 's/^project(udplamp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# Every date in the packages is the release's.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l debian/changelog -S Timestamp)}
export SOURCE_DATE_EPOCH
sign=""
if [ -n "${UDPLAMP_SIGN_CERT:-}${UDPLAMP_SIGN_KEY:-}" ]; then
    sign=$top/scripts/sign-windows.sh
fi
mkdir -p "$out"
win=$(mktemp -d)
trap 'rm -rf "$win"' EXIT

# The Windows program, with its text files in Windows' line endings.
scripts/build-win32.sh >/dev/null
cp build-win32/app/udplamp.exe "$win/"
[ -z "$sign" ] || "$sign" "$win/udplamp.exe"
for text in LICENSE THIRD-PARTY-NOTICES packaging/windows/README-Windows.txt; do
    sed 's/$/\r/' "$text" >"$win/$(basename "$text")"
done
touch -d "@$SOURCE_DATE_EPOCH" "$win"/*
files="udplamp.exe LICENSE THIRD-PARTY-NOTICES README-Windows.txt"

zip=$out/udplamp-$version-win32.zip
rm -f "$zip"
# shellcheck disable=SC2086 # one word per file
(cd "$win" && TZ=UTC zip -X -q -9 "$zip" $files)
echo "made $zip"

setup=$out/udplamp-$version-setup.exe
makensis -V2 -WX -DVERSION="$version" -DFILES="$win" -DICON="$top/resources/icons/udplamp-setup.ico" \
    ${sign:+"-DSIGN=$sign"} -DOUTFILE="$setup" packaging/windows/udplamp.nsi
[ -z "$sign" ] || "$sign" "$setup"
echo "made $setup"
