#!/bin/sh
# SPDX-License-Identifier: MIT
# The program without its display: started with none it says so in one line
# and exits with code 1; in a Wayland session whose compositor is gone it
# opens its window on the X display; when the X server goes away under its
# running window (a log-out, a closed remote session) it ends promptly with
# exit code 1 and no crash. Runs in a network namespace of its own, so UDP
# 4000 is free.
# Usage: display_test.sh path/to/udplamp
set -eu

program=$1
work=$(mktemp -d)
xvfb="" wm="" lamp=""
trap 'kill $lamp $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE

# No display at all, and a display that nothing serves.
for display in "" ":4711"; do
    status=0
    if [ -z "$display" ]; then
        env -u DISPLAY "$program" >"$work/out.log" 2>"$work/err.log" || status=$?
    else
        DISPLAY=$display "$program" >"$work/out.log" 2>"$work/err.log" || status=$?
    fi
    [ $status -eq 1 ] || fail "display '$display': exit code $status, not 1: $(cat "$work/err.log")"
    [ "$(wc -l <"$work/err.log")" -eq 1 ] || fail "display '$display': not one line: $(cat "$work/err.log")"
    grep -q "^udplamp: cannot open the display" "$work/err.log" ||
        fail "display '$display': said '$(cat "$work/err.log")'"
done

# A Wayland session whose compositor is gone, with a live X display: Qt
# falls back to X, and so the program must start there, not refuse.
start_x_session
XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=no-compositor "$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
close_window
lamp=""
kill $wm $xvfb
wait $xvfb 2>/dev/null || true

# The X server killed under the running window, a few times: it is a race
# between the toolkit noticing and the program's own work.
for round in 1 2 3; do
    start_x_session
    "$program" >"$work/udplamp.log" 2>&1 &
    lamp=$!
    find_window
    send_text on
    sleep 0.3
    kill $wm $xvfb
    wait $xvfb 2>/dev/null || true
    wait_for_exit 5 "of its display going away (round $round)"
    lamp=""
    [ $status -eq 1 ] || fail "round $round: exit code $status after the display went away: $(tail -n 3 "$work/udplamp.log")"
done

echo "PASS: no display: one line and exit code 1; a Wayland session without its compositor: the window on X; display lost three times: exit code 1, no crash"
