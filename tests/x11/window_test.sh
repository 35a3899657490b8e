#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program as a person uses it: in a 120-dpi X server with a window
# manager, driven by datagrams (tests/shared/udp_send.sh), read back through the
# clipboard, looked at in screenshots, closed through the window manager; then renamed ЛАМПА and
# started with no locale, with UDP 4000 held, for its title in the error box
# and the task bar. Runs in a network namespace of its own, so UDP 4000 is
# free.
# Usage: window_test.sh path/to/udplamp [screenshot-dir]
set -eu

program=$1
shots=${2:-}
work=$(mktemp -d)
holder=""
trap 'kill $holder $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"
start_x_session

# Settings that would make the toolkit scale the window must change nothing.
QT_SCALE_FACTOR=2 QT_FONT_DPI=144 QT_SCREEN_SCALE_FACTORS=1.5 QT_ENABLE_HIGHDPI_SCALING=1 \
    "$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window

# The window manager's frame is the window's parent; it takes the outer size.
frame=$(frame_of "$window")
for _ in $(seq 300); do
    [ "$(geometry "$frame")" = "192 107 380 164" ] && break
    sleep 0.1
done
[ "$(geometry "$frame")" = "192 107 380 164" ] || fail "frame at $(geometry "$frame"), not 192 107 380 164"
# shellcheck disable=SC2046 # four numbers, split on purpose
set -- $(geometry "$window")
client_x=$1 client_y=$2
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "the window shows no 32 x 32 icon"
# A task bar's short name for the window is the application's title.
has_icon_name() { # title
    for property in WM_ICON_NAME _NET_WM_ICON_NAME; do
        [ "$(LC_ALL=C.UTF-8 xprop -id "$window" $property | cut -d'"' -f2)" = "$1" ] ||
            fail "$property is '$(LC_ALL=C.UTF-8 xprop -id "$window" $property)', not the title $1"
    done
}
has_icon_name "$(basename "$program")"

# A text with printf's escapes (\\n) as one datagram.
send() {
    printf '%b' "$1" >"$work/payload"
    send_file "$work/payload"
}
# A screenshot of the screen, and one of the window alone, frame and all.
shot() {
    import -window root "$work/$1.png"
    [ -z "$shots" ] || convert "$work/$1.png" -crop 380x164+192+107 +repage "$shots/$1.png"
}
# How many pixels of the bulb's place are the lit glass's yellow.
yellow() { yellow_pixels "$work/$1.png" "52x54+$((client_x + 295))+$((client_y + 30))"; }

# Checks that wait for the datagram just sent to show.
lit() { shot "$1" && [ "$(yellow "$1")" -ge 200 ]; }
dark() { shot "$1" && [ "$(yellow "$1")" -eq 0 ]; }

shot start
[ "$(yellow start)" -eq 0 ] || fail "the bulb is lit before any command"
# The "on" picture is taken before any field is clicked, so it shows the
# window as it opens: the port field focused, nothing selected.
send "on"
eventually lit on || fail "the bulb is not lit after on: $(yellow on) yellow pixels"
field_shows 1 on || fail "message field: expected on, got '$(field_text 1)'"
field_shows 2 127.0.0.1 || fail "sender field: expected 127.0.0.1"
send "hello"
eventually field_shows 1 hello || fail "message field: expected hello, got '$(field_text 1)'"
lit hello || fail "a plain message put the bulb out"
send "OFF"
eventually dark off || fail "the bulb is still lit after OFF"
field_shows 0 4000 || fail "port field: expected 4000"

# "on" and a line feed is no command, and the line feed shows: a copy of the
# field carries its symbol (the control picture, or ^J where the font has
# none), never the raw byte.
printf 'on\342\220\212' >"$work/picture"
printf 'on^J' >"$work/caret"
copies_line_feed() {
    field_text 1 >/dev/null
    timeout 5 xclip -selection clipboard -o >"$work/copied" 2>/dev/null || true
    cmp -s "$work/copied" "$work/picture" || cmp -s "$work/copied" "$work/caret"
}
send "on\n"
eventually copies_line_feed || fail "copy of on + line feed: $(od -An -c "$work/copied")"
dark line-feed || fail "on + line feed lit the bulb"

# A long message shows its start: a click at the field's left edge lands
# before the first character, so a letter typed there comes first.
long="Wide start: a quick brown fox jumps over the lazy dog and runs far off"
# Its arrival is told by the status bar's count, as reading the field would
# scroll it.
status_bar() {
    import -window "$window" "$work/client.png"
    convert "$work/client.png" -gravity South -crop 0x16+0+0 +repage rgb:- | md5sum
}
counted=$(status_bar)
recounted() { [ "$(status_bar)" != "$counted" ]; }
send "$long"
eventually recounted || fail "long message: the status bar never changed"
shot long-message
xdotool mousemove --window "$window" 82 51 click 1
xdotool key --window "$window" --clearmodifiers X
field_shows 1 "X$long" || fail "long message: the field's left edge is not its start: '$(field_text 1)'"

close_window

# A file name beyond Windows-1252 keeps its script in the title: the error box
# (another program holds UDP 4000) is captioned "Лампа", and so is the
# window's short name in the task bar.
hold_port
cp "$program" "$work/ЛАМПА"
# Started with no locale, as cron, env -i or a minimal root's shell starts
# it: the titles must not depend on the caller's.
env -u LANG -u LC_ALL -u LC_CTYPE "$work/ЛАМПА" >"$work/renamed.log" 2>&1 &
lamp=$!
box=""
for _ in $(seq 300); do
    box=$(LC_ALL=C.UTF-8 xdotool search --name '^Лампа$' 2>/dev/null | head -n1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "ЛАМПА showed no error box captioned Лампа: $(LC_ALL=C.UTF-8 xdotool search --name . getwindowname %@ 2>&1)"
# Every title property reads "Лампа": WM_NAME, which older window managers,
# task bars and xdotool read, in a type that says its character set.
for property in WM_NAME _NET_WM_NAME; do
    [ "$(LC_ALL=C.UTF-8 xprop -id "$box" $property | cut -d'"' -f2)" = "Лампа" ] ||
        fail "the error box's $property is '$(LC_ALL=C.UTF-8 xprop -id "$box" $property)', not Лампа"
done
xdotool windowactivate --sync "$box" key Return
find_window
has_icon_name "Лампа"
close_window
kill "$holder"
holder=""
echo "PASS: window opened at 192,107 380x164 with its icon, showed the datagrams, lit and put out the bulb, showed a line feed as a symbol and a long message from its start, closed with exit code 0; named ЛАМПА and started with no locale, its error box and task-bar name read Лампа"
