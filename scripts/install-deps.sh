#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what udplamp needs on Debian 12 or 13, skipping the package lists'
# download when everything is already there. Names that depend on the
# release or the machine (the clang runtime's, 32-bit Wine's) are picked from
# what apt offers.
#   scripts/install-deps.sh run   what building and running the window need
#                                 (scripts/run.sh): the system's package
#                                 sources stay as they are
#   scripts/install-deps.sh       all of that and what the tests, the
#                                 sanitizer build, the Windows build, the
#                                 packages and the lint need (scripts/test.sh);
#                                 adds the i386 architecture and deb-src entries
# Usage: install-deps.sh [run|all]
set -eu

set_name=${1:-all}
case $set_name in
run | all) ;;
*)
    echo "usage: $0 [run|all]" >&2
    exit 2
    ;;
esac

# The compiler, CMake, Qt (with its X11 platform plugin), XCB, libjpeg, libpng,
# nlohmann-json and the fonts the window is drawn in.
packages="build-essential cmake pkg-config qt6-base-dev libxcb1-dev libjpeg62-turbo-dev libpng-dev nlohmann-json3-dev
fonts-liberation fontconfig"
# Qt's Wayland platform plugin: the window opens natively in a Wayland session.
packages="$packages qt6-wayland"
# The desktop's sans-serif font, in which the status line is drawn: with the
# Liberation fonts alone fontconfig gives Liberation Mono for sans-serif. The
# frame tests measure openbox's title bar in it too (tests/x11/x_session.sh).
packages="$packages fonts-dejavu-core"
if [ "$set_name" = all ]; then
    # The tests: doctest, network namespaces, an X server with a window
    # manager and the tools that drive it, a session bus for AT-SPI. Their
    # datagrams are sent by Perl, which every Debian has (tests/shared/udp_send.sh).
    packages="$packages doctest-dev iproute2 util-linux
xvfb xauth openbox wmctrl xdotool xclip x11-utils imagemagick
dbus at-spi2-core python3-pyatspi"
    # The Windows build, cross-compiled and tested under Wine.
    # (wine32:i386 is added below where apt has it.)
    packages="$packages g++-mingw-w64-i686 g++-mingw-w64-x86-64 nasm dpkg-dev wine wine64 fonts-wine"
    # The sanitizer build and the fuzzer: clang with its runtimes (libFuzzer),
    # whose package is picked below to match clang's version.
    packages="$packages clang"
    # llvm's llvm-symbolizer names the frames of a sanitizer's report (Debian
    # 12's clang brings it; 13's does not).
    packages="$packages llvm"
    # The packages (scripts/package.sh) and their checks: lintian, the desktop
    # entry's and AppStream validators, the manual page's renderer, zip and NSIS.
    packages="$packages lintian desktop-file-utils appstream groff-base zip unzip nsis"
    # Authenticode signing of the Windows packages (scripts/sign-windows.sh), and
    # the throwaway certificate their test signs with.
    packages="$packages osslsigncode openssl"
    # Two builds of the packages compared: diffoscope shows where they differ.
    packages="$packages diffoscope-minimal"
    # The Debian package is built in a clean root that debootstrap makes
    # (scripts/make-build-root.sh), which installs debhelper and the other
    # build dependencies itself; its autopkgtests run in a throwaway root,
    # which installs autopkgtest itself.
    packages="$packages debootstrap"
    # The Windows program's checks: faketime sets its wall clock back while it
    # runs; wrestool and icotool (icoutils) and xmllint read its manifest and icon.
    packages="$packages faketime icoutils libxml2-utils"
    # The shipped 32-bit programs' tier (tests/emulated/): an emulated i386
    # machine where this one runs no 32-bit code, its Debian fetched and its
    # disk and initramfs made with host tools (depmod orders the modules); xwd
    # photographs the bulb.
    packages="$packages qemu-system-x86 debootstrap e2fsprogs cpio kmod x11-apps"
    # The tree's habits (scripts/lint.sh): layout, shell scripts, licence lines, links.
    packages="$packages git clang-format shellcheck python3"
    # The screen-reader test (tests/x11/reader_test.sh) listens to Debian's own reader.
    packages="$packages orca"
    # The Wayland test (tests/wayland/wayland_test.sh): weston's headless compositor
    # and its screenshooter (libweston's headers, for the test's module, are
    # picked below by weston's version).
    packages="$packages weston"
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

# The Windows build runs under 32-bit Wine and builds libjpeg for the exe from
# Debian's source package, so apt needs the i386 architecture and deb-src
# entries for the same archive and suites as the deb ones. Only the whole set
# needs them.
refresh=""
if [ "$set_name" = all ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    refresh=yes
fi
if [ "$set_name" = all ] &&
    ! grep -Eqs '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    fi
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list |
            $sudo tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    refresh=yes
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The version apt would install of a package, empty where it has none.
candidate() {
    apt-cache policy "$1" 2>/dev/null | sed -n 's/^  Candidate: //p' | grep -vx '(none)' || true
}

# The packages whose names depend on the release, as apt's lists name them;
# fails when one is not there (lists not yet fetched, or another release).
picked=""
pick_release_names() {
    picked=""
    [ "$set_name" = all ] || return 0
    # clang's sanitizer and libFuzzer runtimes: libclang-rt-dev follows the
    # default clang where apt has it (Debian 13, and 12 from a point release
    # on); else the runtime named by clang's major version (libclang-rt-14-dev).
    if [ -n "$(candidate libclang-rt-dev)" ]; then
        picked="$picked libclang-rt-dev"
    else
        clang_version=$(candidate clang)
        clang_major=${clang_version#*:}
        clang_major=${clang_major%%.*}
        [ -n "$clang_major" ] && [ -n "$(candidate "libclang-rt-$clang_major-dev")" ] || return 1
        picked="$picked libclang-rt-$clang_major-dev"
    fi
    # libweston's headers for the Wayland test's weston module, named by
    # weston's major version (libweston-10-dev on Debian 12, 14 on 13).
    weston_version=$(candidate weston)
    weston_major=${weston_version#*:}
    weston_major=${weston_major%%.*}
    [ -n "$weston_major" ] && [ -n "$(candidate "libweston-$weston_major-dev")" ] || return 1
    picked="$picked libweston-$weston_major-dev"
    # 32-bit Wine, for the shipped 32-bit program, where apt offers it, and
    # faketime's library for its 32-bit processes (tests/wine/wine_hazards_test.sh).
    if [ -n "$(candidate wine32:i386)" ]; then
        picked="$picked wine32:i386 libfaketime:i386"
    fi
}

missing_from() {
    for package in "$@"; do
        installed "$package" || echo "$package"
    done
}

# shellcheck disable=SC2086 # one word per package
if [ -z "$refresh" ] && pick_release_names; then
    missing=$(missing_from $packages $picked)
else
    missing=yes
fi
if [ -n "$missing" ] || [ -n "$refresh" ]; then
    $sudo apt-get update -qq
    pick_release_names || {
        echo "$0: apt offers no clang runtime package (libclang-rt-dev or libclang-rt-N-dev), or no libweston-N-dev for its weston" >&2
        exit 1
    }
    # shellcheck disable=SC2086 # one word per package
    missing=$(missing_from $packages $picked | tr '\n' ' ')
fi
if [ -n "$missing" ]; then
    echo "Installing: $missing"
    # shellcheck disable=SC2086 # one word per package
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi
