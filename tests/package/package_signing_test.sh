#!/bin/sh
# SPDX-License-Identifier: MIT
# udplamp's Windows packages signed as a release is (docs/windows.md), with a
# throwaway self-signed certificate made here: scripts/package-windows.sh signs
# udplamp.exe in the zip and the installer, and the installer, installed
# under Wine (tests/package/installer_checks.sh), writes an uninstaller signed as well,
# each signature accepted by osslsigncode against that certificate. With a
# certificate whose extended key usage is serverAuth, not code signing,
# scripts/sign-windows.sh and a release fail, saying why. The
# unsigned packages of scripts/package.sh in dist/ carry no signature, their
# udplamp.exe the build's own. Nothing outside its temporary folder changes
# but build-win32/ and build-win64/, brought up to date. Runs as root
# (network namespace).
# Usage: package_signing_test.sh
set -eu
cd "$(dirname "$0")/../.."

version=$(sed -n 's/^project(udplamp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
isolated() { unshare --net -- sh -c 'ip link set lo up && exec "$@"' isolated "$@"; }
signed() { # file what
    osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 ||
        fail "$2 carries no signature osslsigncode accepts: $(tail -n 5 "$work/verify.log")"
    grep -q "Subject: /CN=udplamp signing test" "$work/verify.log" || fail "$2 is signed by another: $(cat "$work/verify.log")"
}
unsigned() { # file what
    if osslsigncode extract-signature -in "$1" -out "$work/signature" >/dev/null 2>&1; then
        fail "$2 is signed although no certificate was given"
    fi
}

# Unsigned without the variables: dist/ as scripts/package.sh made it.
unzip -q "dist/udplamp-$version-win32.zip" udplamp.exe -d "$work/unsigned"
unsigned "$work/unsigned/udplamp.exe" "udplamp.exe in dist/'s zip"
cmp -s "$work/unsigned/udplamp.exe" build-win32/app/udplamp.exe || fail "udplamp.exe in dist/'s zip is not the build's"
unsigned "dist/udplamp-$version-setup.exe" "dist/'s installer"

# A certificate that is not for signing code (a web server's, serverAuth):
# osslsigncode signs with it all the same, and the signature fails to verify,
# as Windows rejects it. The signing must fail, saying why, and leave the
# file as it was; a release signed with it makes no package.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=udplamp signing test" \
    -addext extendedKeyUsage=serverAuth -addext keyUsage=digitalSignature \
    -keyout "$work/server-key.pem" -out "$work/server-cert.pem" >"$work/openssl.log" 2>&1 ||
    fail "openssl made no serverAuth certificate: $(cat "$work/openssl.log")"
cp build-win32/app/udplamp.exe "$work/server-signed.exe"
if UDPLAMP_SIGN_CERT="$work/server-cert.pem" UDPLAMP_SIGN_KEY="$work/server-key.pem" \
    scripts/sign-windows.sh "$work/server-signed.exe" >"$work/server-sign.log" 2>&1; then
    fail "sign-windows.sh signed with a serverAuth certificate and exited 0: $(cat "$work/server-sign.log")"
fi
grep -q "is no certificate for signing code" "$work/server-sign.log" ||
    fail "sign-windows.sh failed with a serverAuth certificate without saying why: $(cat "$work/server-sign.log")"
cmp -s "$work/server-signed.exe" build-win32/app/udplamp.exe ||
    fail "the signing that failed changed the file it was given"
if UDPLAMP_SIGN_CERT="$work/server-cert.pem" UDPLAMP_SIGN_KEY="$work/server-key.pem" \
    scripts/package-windows.sh "$work/server-dist" >"$work/server-package.log" 2>&1; then
    fail "package-windows.sh with a serverAuth certificate exited 0"
fi
grep -q "is no certificate for signing code" "$work/server-package.log" ||
    fail "package-windows.sh failed with a serverAuth certificate without saying why: $(cat "$work/server-package.log")"
[ -z "$(find "$work/server-dist" -mindepth 1 2>/dev/null)" ] ||
    fail "package-windows.sh with a serverAuth certificate made $(find "$work/server-dist" -mindepth 1 -printf '%f ')"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=udplamp signing test" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$work/key.pem" -out "$work/cert.pem" >"$work/openssl.log" 2>&1 ||
    fail "openssl made no certificate: $(cat "$work/openssl.log")"
export UDPLAMP_SIGN_CERT="$work/cert.pem" UDPLAMP_SIGN_KEY="$work/key.pem"
unset UDPLAMP_SIGN_TIMESTAMP
scripts/package-windows.sh "$work/dist" >"$work/package.log" 2>&1 || fail "package-windows.sh: $(cat "$work/package.log")"
unzip -q "$work/dist/udplamp-$version-win32.zip" -d "$work/zip"
signed "$work/zip/udplamp.exe" "udplamp.exe in the zip"
setup=$work/dist/udplamp-$version-setup.exe
signed "$setup" "the installer"

# The uninstaller, as the installer writes it. Where this machine cannot run
# 32-bit code, the same installer script around the 64-bit build, signed the
# same way (as tests/package/package_test.sh does unsigned).
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    cmake --build build-win32 --target netsh_recorder >/dev/null
    isolated tests/package/installer_checks.sh "$setup" "$version" build-win32/tests/wine/netsh_recorder.exe "$work/cert.pem"
else
    echo "This machine cannot run 32-bit x86 programs: testing a 64-bit build of the installer instead."
    [ -f build-win64/app/udplamp.exe ] || scripts/build-win32.sh x86_64 >/dev/null
    mkdir "$work/win64"
    cp "$work/zip"/* "$work/win64/"
    cp build-win64/app/udplamp.exe "$work/win64/"
    scripts/sign-windows.sh "$work/win64/udplamp.exe"
    setup=$work/udplamp-$version-setup64.exe
    makensis -V2 -WX -DWIN64 -DVERSION="$version" -DFILES="$work/win64" -DICON="$(pwd)/resources/icons/udplamp-setup.ico" \
        -DSIGN="$(pwd)/scripts/sign-windows.sh" -DOUTFILE="$setup" packaging/windows/udplamp.nsi
    scripts/sign-windows.sh "$setup"
    signed "$setup" "the 64-bit installer"
    cmake --build build-win64 --target netsh_recorder >/dev/null
    WINE=/usr/lib/wine/wine64 WINEARCH=win64 isolated tests/package/installer_checks.sh "$setup" "$version" \
        build-win64/tests/wine/netsh_recorder.exe "$work/cert.pem"
fi

echo "PASS: with a certificate given, udplamp.exe in the zip, the installer and the uninstaller it writes are signed; without one, nothing is; with a serverAuth certificate, the signing fails and says why, and no package is made"
