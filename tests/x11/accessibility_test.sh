#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program as a screen reader meets it: in an X server, with a
# session bus and the accessibility bus of its own, its window walked through
# AT-SPI by accessibility_walk.py while lamp commands arrive. Runs in a network
# namespace of its own, so UDP 4000 is free.
# Usage: accessibility_test.sh path/to/udplamp path/to/accessibility_walk.py
set -eu

program=$1
walker=$2
work=$(mktemp -d)
xvfb="" wm="" lamp="" bus="" launcher=""
finish() {
    show_logs_on_failure $?
    # shellcheck disable=SC2086 # each is empty until started
    kill $lamp $launcher $bus $wm $xvfb 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/x_session.sh"
# shellcheck disable=SC2119 # with the window manager
start_x_session

start_accessibility_bus

# A program tells the accessibility bus about itself only when a reader is
# known to run; this one is told that one always does.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window

# Debian's own Python, which has the AT-SPI bindings.
/usr/bin/python3 "$walker" "$caption" || fail "the window as a screen reader finds it"

close_window 5
lamp=""
echo "PASS: the window is a frame named by its caption, the fields are named by their labels, the bulb says and announces its state, the status line its text"
