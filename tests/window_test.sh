#!/bin/sh
# The real program as a person uses it: in an X server with a window manager,
# driven by nc, read back through the clipboard, closed through the window
# manager. Runs in a network namespace of its own, so UDP 4000 is free.
# Usage: window_test.sh path/to/udplamp [screenshot-dir]
set -eu

program=$1
shots=${2:-}
caption="Kyt VCL ZUD Arozadi Dididudi - Dozo"
work=$(mktemp -d)
display=":$((100 + $$ % 800))"
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

Xvfb "$display" -screen 0 800x600x24 -dpi 120 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 0.5

"$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "^$caption\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the window did not open"

send() { printf "$1" | nc -u -w0 127.0.0.1 4000; sleep 0.3; }
# Click into a field (by its row: 0 port, 1 message, 2 sender), select all
# and copy, as a person would, and read the clipboard.
field_text() {
    xdotool mousemove --window "$window" 120 $((20 + 30 * $1)) click 1
    xdotool key --window "$window" --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -selection clipboard -o 2>/dev/null || true
}
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" || true; }

shot start
send "hello"
[ "$(field_text 1)" = "hello" ] || fail "message field: expected hello, got '$(field_text 1)'"
[ "$(field_text 2)" = "127.0.0.1" ] || fail "sender field: expected 127.0.0.1"
send "on"
[ "$(field_text 1)" = "on" ] || fail "message field: expected on"
shot on
send "OFF"
shot off
[ "$(field_text 0)" = "4000" ] || fail "port field: expected 4000"

xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
wmctrl -c "$caption"
status=0
for _ in $(seq 50); do
    kill -0 $lamp 2>/dev/null || break
    sleep 0.1
done
kill -0 $lamp 2>/dev/null && fail "the program did not end when its window was closed"
wait $lamp || status=$?
[ $status -eq 0 ] || fail "exit code $status after closing the window"
echo "PASS: window opened, showed the datagrams, closed with exit code 0"
