#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program on a high-resolution screen: in an X server of the given
# resolution (144 or 192 dpi) with a window manager. The layout grows with
# the text, and so does the client area: the frame stays at 192,107, the
# client area grows by about the screen's resolution over 120 dpi, and after
# "on" the whole lit bulb shows inside it. Runs in a network namespace of its
# own, so UDP 4000 is free.
# Usage: window_dpi_test.sh path/to/udplamp dpi [screenshot-dir]
set -eu

program=$1
dpi=$2
shots=${3:-}
lit_picture="$(dirname "$0")/../../resources/bulb-lit.jpg"
work=$(mktemp -d)
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/x_session.sh"
start_x_session --dpi "$dpi"

"$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window

frame=$(frame_of "$window")
for _ in $(seq 300); do
    read -r frame_x frame_y outer_w outer_h <<END
$(geometry "$frame")
END
    [ "$frame_x $frame_y" = "192 107" ] && [ "$outer_w" -gt 380 ] && break
    sleep 0.1
done
[ "$frame_x $frame_y" = "192 107" ] || fail "frame at $frame_x,$frame_y, not 192,107"
read -r client_x client_y client_w client_h <<END
$(geometry "$window")
END
# The stored client area is what the frame leaves of 380 x 164; it grows by
# the text height's factor, which follows the resolution within a few percent.
stored_w=$((380 - (outer_w - client_w))) stored_h=$((164 - (outer_h - client_h)))
grows() { # grown stored
    [ $(($1 * 120 * 100)) -ge $(($2 * dpi * 95)) ] && [ $(($1 * 120 * 100)) -le $(($2 * dpi * 105)) ]
}
if ! grows "$client_w" "$stored_w" || ! grows "$client_h" "$stored_h"; then
    fail "client area ${client_w}x$client_h is not ${stored_w}x$stored_h grown for $dpi dpi"
fi

send() { printf %s "$1" | nc -u -w0 127.0.0.1 4000; }
shot() {
    import -window root "$work/$1.png"
    [ -z "$shots" ] || convert "$work/$1.png" -crop "${outer_w}x$outer_h+192+107" +repage "$shots/$1-$dpi-dpi.png"
}
client="${client_w}x$client_h+$client_x+$client_y"

shot start
[ "$(yellow_pixels "$work/start.png")" -eq 0 ] || fail "the bulb is lit before any command"
send "on"
# All of the lit bulb's yellow glass shows, and all of it inside the client area.
whole=$(yellow_pixels "$lit_picture")
bulb_shows() {
    shot on
    on_screen=$(yellow_pixels "$work/on.png")
    [ $((on_screen * 100)) -ge $((whole * 95)) ]
}
eventually bulb_shows || fail "only $on_screen of the bulb's $whole yellow pixels show"
inside=$(yellow_pixels "$work/on.png" "$client")
[ "$inside" -eq "$on_screen" ] || fail "$((on_screen - inside)) yellow pixels outside the client area"
# The message field, where it is at this resolution.
[ "$(field_text $((120 * dpi / 120)) $((51 * dpi / 120)))" = "on" ] || fail "message field: expected on"

close_window 5
echo "PASS: at $dpi dpi the frame stayed at 192,107, the client area grew to ${client_w}x$client_h from ${stored_w}x$stored_h, the whole lit bulb ($on_screen yellow pixels) showed inside it"
