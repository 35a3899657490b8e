#!/bin/sh
# SPDX-License-Identifier: MIT
# The shipped 32-bit udplamp.exe and installer, run as shipped: the exe taken
# out of the zip and the installer as scripts/package.sh left them in dist/.
# Where this machine cannot run 32-bit code, they run in an emulated i386
# machine (qemu-system-i386, Debian 12 with 32-bit Wine, built once into
# BUILD/emulated/ by guest_image.sh); where it can, under its own 32-bit Wine
# in a network namespace of their own. Either way shipped_checks.sh does the
# checking, from the datagram table turned into files here by the Linux
# build's datagram_table; the bulb's screenshots come back and are counted
# here. Nothing outside BUILD/emulated/ stays changed.
# Usage: emulated_test.sh BUILD   (the Linux build, with tests/datagram_table)
set -eu

build=$(realpath "$1")
cd "$(dirname "$0")/../.."
version=$(sed -n 's/^project(udplamp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=dist/udplamp-$version-win32.zip
setup=dist/udplamp-$version-setup.exe
table=tests/shared/datagrams.txt
cases=$build/tests/datagram_table
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/x11/x_session.sh
. tests/x11/x_session.sh
started=$(date +%s)

{ [ -f "$zip" ] && [ -f "$setup" ]; } || fail "no $zip or $setup: make the packages first (scripts/package.sh)"
[ -x "$cases" ] || fail "no $cases: build the Linux build's tests first (scripts/build.sh)"
for helper in window_texts netsh_recorder; do
    [ -f "build-win32/tests/wine/$helper.exe" ] || cmake --build build-win32 --target $helper >/dev/null
done

job=$work/job
out=$work/out
mkdir -p "$job/cases" "$out"
unzip -q -j -d "$job" "$zip" udplamp.exe
cp "$setup" "$job/setup.exe"
echo "$version" >"$job/version"
cp build-win32/tests/wine/window_texts.exe build-win32/tests/wine/netsh_recorder.exe "$job/"
# The scripts in the folders they source each other from.
mkdir -p "$job/x11" "$job/wine" "$job/package" "$job/shared"
cp tests/x11/x_session.sh "$job/x11/"
cp tests/shared/udp_send.sh "$job/shared/"
cp tests/wine/wine_session.sh "$job/wine/"
cp tests/package/installer_checks.sh "$job/package/"
cp tests/emulated/shipped_checks.sh "$job/"
"$cases" list "$table" >"$job/cases/list" || fail "datagram_table could not read $table"
n=0
while read -r _; do
    n=$((n + 1))
    "$cases" payload "$table" $n >"$job/cases/$n.payload"
    "$cases" shown "$table" $n pictures >"$job/cases/$n.pictures"
    "$cases" shown "$table" $n carets >"$job/cases/$n.carets"
done <"$job/cases/list"

status=0
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo "This machine runs 32-bit code: the shipped programs run under its own 32-bit Wine."
    prefix=$build/emulated/wine
    if [ ! -f "$prefix/system.reg" ]; then
        mkdir -p "$build/emulated"
        WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine wineboot -i >"$work/wineboot.log" 2>&1 ||
            fail "wineboot: $(cat "$work/wineboot.log")"
        WINEPREFIX=$prefix wineserver -w || true
    fi
    # shellcheck disable=SC2016 # expanded by the inner shell
    WINE=/usr/lib/wine/wine WINE_PREFIX_TEMPLATE=$prefix unshare --net -- \
        sh -c 'ip link set lo up && exec sh "$0" "$1" "$2"' "$job/shipped_checks.sh" "$job" "$out" || status=$?
else
    echo "This machine cannot run 32-bit code: the shipped programs run in an emulated i386 machine."
    tests/emulated/guest_image.sh "$build/emulated"
    echo "the guest was ready after $(($(date +%s) - started)) s"
    cat >"$job/run.sh" <<'EOF'
WINE_PREFIX_TEMPLATE=/var/lib/udplamp/wine UDPLAMP_WAIT_FACTOR=10 INSTALLER_UPGRADES=no exec sh ./shipped_checks.sh "$1" "$2"
EOF
    tests/emulated/run_guest.sh "$build/emulated" "$job" "$out" || status=$?
    echo "--- the guest's log"
    cat "$out/log" 2>/dev/null || true
    echo "---"
fi
[ "$status" -eq 0 ] || fail "the checks of the shipped programs failed (status $status)"

# The bulb as the screen showed it: its yellow glass when lit, none when out
# (nothing else udplamp draws is yellow).
lit=$(yellow_pixels "$out/lit.xwd")
unlit=$(yellow_pixels "$out/unlit.xwd")
[ "$lit" -ge 200 ] || fail "the lit bulb shows $lit yellow pixels on the screen"
[ "$unlit" -eq 0 ] || fail "the bulb put out still shows $unlit yellow pixels"
echo "PASS: the shipped 32-bit udplamp.exe and installer ran as shipped ($lit yellow pixels lit, none out); $(($(date +%s) - started)) s in all"
