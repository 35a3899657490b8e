#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs accessible_identity.exe (tests/wine/accessible_identity.cpp), which
# checks the accessible object's COM identity and IDispatch from inside its
# own process, or another helper that checks from inside and prints PASS
# (peer_probe.exe), under Wine in an X server of its own: Wine makes no window
# without a display.
# Usage: wine_accessible_identity_test.sh accessible_identity.exe wine-prefix
set -eu

helper=$1
# The loader and prefix kind follow the build (see tests/wine/CMakeLists.txt).
WINE=${WINE:-wine}
export WINEPREFIX="$2" WINEARCH="${WINEARCH:-win32}" WINEDEBUG=-all
work=$(mktemp -d)
xvfb="" wm=""
finish() {
    status=$?
    end_wine_session $status
    exit "$status"
}
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/../x11/x_session.sh"
# shellcheck source=tests/wine/wine_session.sh
. "$(dirname "$0")/wine_session.sh"

make_wine_prefix
stop_wineserver
start_x_session --no-wm

status=0
"$WINE" "$helper" </dev/null >"$work/raw" 2>&1 || status=$?
tr -d '\r' <"$work/raw" >"$work/out"
cat "$work/out"
[ $status -eq 0 ] || fail "${helper##*/} exited with $status"
grep -qx PASS "$work/out" || fail "${helper##*/} did not finish"
