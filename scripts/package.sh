#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes udplamp's packages in dist/:
#   udplamp_<version>-<revision>_<arch>.deb  the Debian package, built from
#       debian/ by dpkg-buildpackage in build-package/, with its debugging
#       symbols (udplamp-dbgsym_*.deb), its source package (.dsc and
#       tarballs), .buildinfo and .changes
#   udplamp-<version>-win32.zip  udplamp.exe with its licence, the third-party
#       notices and a README for Windows users
#   udplamp-<version>-setup.exe  the same files in an NSIS installer
# The Windows ones are scripts/package-windows.sh's, from build-win32/, which
# scripts/build-win32.sh brings up to date first. Run scripts/install-deps.sh once before.
# Needs root: the Debian package is built in a clean root of its own.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: needs root, to build the Debian package in a clean root (mount namespaces, debootstrap)" >&2
    exit 1
fi
# The files' modes in the packages are the build's, whatever the caller's umask.
umask 022
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(udplamp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog=debian/changelog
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

# The Debian packages, made by dpkg-buildpackage from debian/ in a copy of the
# tree in build-package/, since it writes its results beside the folder it
# builds in: the copy holds the tracked files (and new ones git does not
# ignore) as they are now, so no build output and no .git; outside a git
# checkout, every file but those .gitignore names. The upstream
# tarball is the same files without debian/, with the release's date, root as
# owner and a fixed order.
build="build-package"
src=$build/src
tree=$src/udplamp-$version
rm -rf "$src"
mkdir -p "$tree"
# A copy inside another checkout (the reproducible test's) is no checkout of its own.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -z --cached --others --exclude-standard
else
    # A tree without its history (an unpacked tarball, a copy): every file
    # but what .gitignore keeps out.
    find . \( -path ./.git -o -path './build*' -o -path ./dist -o -path ./.cache -o -name __pycache__ \
        -o -name compile_commands.json \) -prune -o ! -type d -print0
fi | tar --null -T - -cf - | tar -xf - -C "$tree"
(cd "$src" && tar --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=u+w,go-w,a+rX --exclude="udplamp-$version/debian" -cf - "udplamp-$version") |
    xz -6 -T1 >"$src/udplamp_$version.orig.tar.xz"
# Built in a throwaway root over a clean Debian of this machine's release that
# holds build-essential alone (made once and kept in build-package/root/):
# apt-get build-dep installs what debian/control asks for and nothing else is
# there, so that a missing build dependency fails here and not on a buildd.
scripts/make-build-root.sh "$build/root"
tests/package/throwaway_root.sh --over "$build/root/system" \
    scripts/build-deb-in-root.sh "$(pwd -P)/$build/root" "$(pwd -P)/$tree" >"$build/dpkg-buildpackage.log" 2>&1 || {
    tail -n 40 "$build/dpkg-buildpackage.log" >&2
    echo "the build in the clean root failed: $build/dpkg-buildpackage.log" >&2
    exit 1
}
# The source package, the program's package, its debugging symbols, and the
# .buildinfo and .changes that list them.
rm -f dist/udplamp_* dist/udplamp-dbgsym_*
for made in "$src"/udplamp_* "$src"/udplamp-dbgsym_*; do
    mv "$made" dist/
    echo "made dist/${made##*/}"
done

# The Windows zip and installer, signed when UDPLAMP_SIGN_CERT and
# UDPLAMP_SIGN_KEY name a certificate and its key (docs/windows.md).
scripts/package-windows.sh dist
