#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program under a flood, in an X server with a window manager, in a
# network namespace of its own: datagrams of mixed sizes (0 to 65,507 bytes)
# at full speed over loopback. During a flood the window still answers (a
# field is read back through the clipboard); under a million datagrams memory
# stays flat, and afterwards the fields and the bulb show the last one; and
# during another flood a close request through the window manager ends the
# program promptly with exit code 0. The floods around the two mid-flood
# checks are sized by time, so that they outlast the checks on any machine,
# and the test fails when one did not. Asserts behaviour, never speed.
# Usage: flood_test.sh path/to/udplamp path/to/udpflood MEMORY_MARGIN_MB [count]
set -eu

program=$1
flooder=$2
margin_kb=$(($3 * 1024))
count=${4:-1000000}
work=$(mktemp -d)
flood=""
lamp=""
trap 'kill $flood $lamp $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$lamp/status" 2>/dev/null || echo 0; }

# Whether the lit bulb's yellow glass (over 100 pixels of it) shows anywhere on the screen.
bulb_lit() {
    import -window root "$work/screen.png"
    [ "$(yellow_pixels "$work/screen.png")" -gt 100 ]
}

start_x_session
export XDG_RUNTIME_DIR="$work"
"$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
send_text off
sleep 0.5
bulb_lit && fail "the bulb is lit before any command"
idle=$(rss_kb)

# Mid-flood, the window must still answer a person. This flood is sized by
# time rather than count, so that it outlasts the question on any machine;
# an answer after a flood would prove nothing about answering under one.
"$flooder" --count 1000000000000 --mix mixed --max-seconds 60 >/dev/null &
flood=$!
sleep 0.2
[ "$(field_text 0)" = "4000" ] || fail "the window did not answer during the flood"
kill -0 $flood 2>/dev/null || fail "the flood ended before the window answered: nothing was checked mid-flood"
rss=$(rss_kb)
peak=$((rss > idle ? rss : idle))
kill $flood
wait $flood 2>/dev/null || true
flood=""

# One million datagrams as fast as one core sends them, then "on" once the
# program has had a moment to empty its queue.
"$flooder" --count "$count" --mix mixed --last on --settle-ms 500 --max-seconds 120 >"$work/flood.log" &
flood=$!
while kill -0 $flood 2>/dev/null; do
    rss=$(rss_kb)
    [ "$rss" -gt "$peak" ] && peak=$rss
    sleep 0.1
done
wait $flood || fail "the flooder failed"
flood=""
cat "$work/flood.log"
sleep 0.5
rss=$(rss_kb)
[ "$rss" -gt "$peak" ] && peak=$rss
echo "resident memory: idle $idle kB, peak $peak kB during the flood"
[ $((peak - idle)) -le "$margin_kb" ] || fail "memory grew by $((peak - idle)) kB under the flood"

eventually field_shows 1 on || fail "message field: expected the last datagram's on"
[ "$(field_text 2)" = "127.0.0.1" ] || fail "sender field: expected 127.0.0.1"
eventually bulb_lit || fail "the bulb is not lit after the last datagram's on"

# A second flood, sized by time rather than count so that it outlasts the
# close request on any machine; mid-way the window is closed through the
# window manager.
"$flooder" --count 1000000000000 --mix mixed --max-seconds 60 >/dev/null &
flood=$!
sleep 0.5
kill -0 $flood 2>/dev/null || fail "the second flood ended before the close request: no close during a flood was checked"
close_window 2
lamp=""
kill -0 $flood 2>/dev/null || fail "the second flood ended before the program did: no close during a flood was checked"
kill $flood
wait $flood 2>/dev/null || true
flood=""
echo "PASS: $count datagrams: the window answered, memory stayed within $((margin_kb / 1024)) MB, the last datagram shows, closed with exit code 0"
