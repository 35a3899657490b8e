#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program on a screen of the given resolution (120, 144 or 192 dpi)
# in a window manager's frame, plain or as large as one that counts a drop
# shadow (weston's Xwayland). The layout grows with the text, and so does the
# client area: the frame stays at 192,107, and the client area is what the
# frame leaves of 380 x 164, never less than the design's 372 x 129, grown by
# about the screen's resolution over 120 dpi. After "on" the whole lit bulb
# shows inside it, and the message and From fields answer where they are,
# not covered by the status line. Runs in a network namespace of its own, so
# UDP 4000 is free.
# Usage: window_dpi_test.sh path/to/udplamp dpi [plain|shadowed [screenshot-dir]]
set -eu

program=$1
dpi=$2
frame_kind=${3:-plain}
shots=${4:-}
lit_picture="$(dirname "$0")/../../resources/bulb-lit.jpg"
work=$(mktemp -d)
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"
case $frame_kind in
plain) start_x_session --dpi "$dpi" ;;
shadowed) start_x_session --dpi "$dpi" --shadowed-frame ;;
*) fail "unknown frame $frame_kind" ;;
esac

"$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window

# The client area the frame leaves, or the design's where that is larger,
# grown by the text height's factor, which follows the resolution within a
# few percent.
grows() { # grown stored
    [ $(($1 * 120 * 100)) -ge $(($2 * dpi * 95)) ] && [ $(($1 * 120 * 100)) -le $(($2 * dpi * 105)) ]
}
fits() {
    read -r frame_x frame_y outer_w outer_h <<END
$(geometry "$frame")
END
    read -r client_x client_y client_w client_h <<END
$(geometry "$window")
END
    stored_w=$((380 - (outer_w - client_w))) stored_h=$((164 - (outer_h - client_h)))
    [ "$stored_w" -ge 372 ] || stored_w=372
    [ "$stored_h" -ge 129 ] || stored_h=129
    [ "$frame_x $frame_y" = "192 107" ] && grows "$client_w" "$stored_w" && grows "$client_h" "$stored_h"
}
frame=$(frame_of "$window")
settled=""
for _ in $(seq $((300 * wait_factor))); do
    if fits; then
        settled=yes
        break
    fi
    sleep 0.1
done
[ -n "$settled" ] || {
    [ "$frame_x $frame_y" = "192 107" ] || fail "frame at $frame_x,$frame_y, not 192,107"
    fail "client area ${client_w}x$client_h (frame $((outer_w - client_w))x$((outer_h - client_h))) is not ${stored_w}x$stored_h grown for $dpi dpi"
}
frame_size="$((outer_w - client_w))x$((outer_h - client_h))"
# Its title bar grows with the resolution's font.
if [ "$frame_kind" = shadowed ] && { [ $((outer_w - client_w)) -lt 76 ] || [ $((outer_h - client_h)) -lt 97 ]; }; then
    fail "the shadowed frame is $frame_size, less than 76x97"
fi

shot() {
    import -window root "$work/$1.png"
    [ -z "$shots" ] || convert "$work/$1.png" -crop "${outer_w}x$outer_h+192+107" +repage "$shots/$1-$dpi-dpi-$frame_kind.png"
}
client="${client_w}x$client_h+$client_x+$client_y"

shot start
[ "$(yellow_pixels "$work/start.png")" -eq 0 ] || fail "the bulb is lit before any command"
send_text on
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
# The message and From fields, where they are at this resolution: the
# status line covers neither.
[ "$(field_text $((120 * dpi / 120)) $((51 * dpi / 120)))" = "on" ] || fail "message field: expected on"
[ "$(field_text $((120 * dpi / 120)) $((81 * dpi / 120)))" = "127.0.0.1" ] || fail "From field: expected 127.0.0.1"

close_window 5
echo "PASS: at $dpi dpi in a $frame_kind frame ($frame_size) the frame stayed at 192,107, the client area is ${client_w}x$client_h from ${stored_w}x$stored_h, the whole lit bulb ($on_screen yellow pixels) showed inside it, both fields answered"
