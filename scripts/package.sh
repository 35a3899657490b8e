#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes udplamp's packages in dist/:
#   udplamp_<version>-<revision>_<arch>.deb  the Debian package, from a release
#       build with Debian's hardening flags in build-package/
#   udplamp-<version>-win32.zip  udplamp.exe with its licence, the third-party
#       notices and a README for Windows users
#   udplamp-<version>-setup.exe  the same files in an NSIS installer
# The Windows ones are scripts/package-windows.sh's, from build-win32/, which
# scripts/build-win32.sh brings up to date first. Run scripts/install-deps.sh once before.
set -eu
# The files' modes in the packages are the build's, whatever the caller's umask.
umask 022
cd "$(dirname "$0")/.."
top=$(pwd)

version=$(sed -n 's/^project(udplamp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog=packaging/debian/changelog
debian_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
if [ "${debian_version%-*}" != "$version" ]; then
    echo "$changelog is at $debian_version but CMakeLists.txt at $version" >&2
    exit 1
fi
# Every date in the packages is the release's, so that they come out the same
# on every run.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
mkdir -p dist

# The Debian package.
build="build-package"
root=$build/root
rm -rf "$root" "$build/source"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Debian's flags alone choose optimisation and hardening; the release build
# type adds only NDEBUG.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DUDPLAMP_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target udplamp --parallel 2 >/dev/null
DESTDIR="$top/$root" cmake --install "$build" >/dev/null

# Stripped as Debian strips programs; the debugging symbols stay beside the
# build, found by the binary's build ID.
program=$root/usr/bin/udplamp
objcopy --only-keep-debug "$program" "$build/udplamp.debug"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$program"

doc=$root/usr/share/doc/udplamp
mkdir -p "$doc"
cp packaging/debian/copyright "$doc/copyright"
gzip -9n <"$changelog" >"$doc/changelog.Debian.gz"
gzip -9n "$root/usr/share/man/man1/udplamp.1"
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$program"

# dpkg-shlibdeps and dpkg-gencontrol work in a source tree's debian/ folder:
# the dependencies come from the libraries the program links, the rest of the
# control file from packaging/debian/.
mkdir -p "$build/source/debian" "$root/DEBIAN"
cp packaging/debian/control "$changelog" "$build/source/debian/"
(
    cd "$build/source"
    dpkg-shlibdeps -Tdebian/substvars ../root/usr/bin/udplamp
    dpkg-gencontrol -P../root -Tdebian/substvars -pudplamp
)
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
deb=dist/udplamp_${debian_version}_$(dpkg --print-architecture).deb
rm -f dist/udplamp_*.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "made $deb"

# The Windows zip and installer, signed when UDPLAMP_SIGN_CERT and
# UDPLAMP_SIGN_KEY name a certificate and its key (docs/windows.md).
scripts/package-windows.sh dist
