#!/bin/sh
# SPDX-License-Identifier: MIT
# An installed udplamp as a user starts it from the menu: its window opens in
# an X server with a window manager, shows the program's icon, and closing it
# through the window manager ends the program with exit code 0. Runs in a
# network namespace of its own, so UDP 4000 is free.
# Usage: open_close_checks.sh /usr/bin/udplamp
set -eu

program=$1
work=$(mktemp -d)
xvfb="" wm="" lamp=""
trap 'kill $lamp $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/../x11/x_session.sh"
start_x_session

"$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "the window shows no 32 x 32 icon"
close_window 5
lamp=""
echo "PASS: $program opened its window and closed with exit code 0"
