#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs accessible_identity.exe (tests/wine/accessible_identity.cpp), which
# checks the accessible object's COM identity and IDispatch from inside its
# own process, under Wine in an X server of its own: Wine makes no window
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
    wineserver -k 2>/dev/null || true
    # shellcheck disable=SC2086 # each is empty when not running
    kill $wm $xvfb 2>/dev/null || true
    rm -rf "$work"
    exit $status
}
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/../x11/x_session.sh"

# A prefix of its own, made once; no prompt for Wine's .NET or browser.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
    wineserver -w || true
fi
# A server left from an earlier run keeps its display: start afresh on ours.
wineserver -k 2>/dev/null || true
wineserver -w || true
start_x_session --no-wm

status=0
"$WINE" "$helper" </dev/null >"$work/raw" 2>&1 || status=$?
tr -d '\r' <"$work/raw" >"$work/out"
cat "$work/out"
[ $status -eq 0 ] || fail "accessible_identity.exe exited with $status"
grep -qx PASS "$work/out" || fail "accessible_identity.exe did not finish"
