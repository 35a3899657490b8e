# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# shellcheck disable=SC2034,SC2154 # the variables it shares with the caller
# What the tests that drive the real program in an X server share; sourced by
# them. The caller sets $work (a scratch folder) first, and starts the
# program as $lamp.

# UDPLAMP_WAIT_FACTOR stretches the waits below for a slow machine (the
# emulated tier's guest sets 10); 1 unless set.
wait_factor=${UDPLAMP_WAIT_FACTOR:-1}

# The main window's title, as the form's definition stores it (app/Unit1.form.json).
caption="Kyt VCL ZUD Arozadi Dididudi - Dozo"

fail() { echo "FAIL: $*"; exit 1; }

# On the way out of a test that failed (its exit status given), the last
# lines of its logs in $work, which tell why.
show_logs_on_failure() { # exit-status
    [ "$1" -ne 0 ] || return 0
    echo "(exit status $1; the last lines of the logs follow)"
    tail -n 20 "$work"/*.log 2>/dev/null || true
}

# A private X server with a window manager; sets DISPLAY, $xvfb, $wm.
# Options: --no-wm (no window manager), --dpi N (the screen's resolution,
# 120 unless given), --screen WxH (its size in pixels: 800x600, larger in
# proportion above 120 dpi, unless given), --shadowed-frame (frames as large
# as weston's Xwayland reports them, its drop shadow counted: 38 pixels on
# the left, right and bottom, 59 on top).
start_x_session() {
    dpi=120 screen="" no_wm="" shadowed=""
    while [ $# -gt 0 ]; do
        case $1 in
        --no-wm) no_wm=yes ;;
        --dpi) dpi=$2; shift ;;
        --screen) screen=$2; shift ;;
        --shadowed-frame) shadowed=yes ;;
        *) fail "start_x_session: unknown option $1" ;;
        esac
        shift
    done
    [ -n "$screen" ] || screen=$((800 * (dpi > 120 ? dpi : 120) / 120))x$((600 * (dpi > 120 ? dpi : 120) / 120))
    # Xvfb picks a display no other server holds and writes its number once
    # it takes connections: no clash with another test's server, and no
    # client started before the server is there.
    : >"$work/xvfb.display"
    # -noreset: the server stays as it is between clients, rather than
    # resetting, and refusing connections meanwhile, whenever its last one leaves.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp -noreset 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq $((300 * wait_factor))); do
        [ -s "$work/xvfb.display" ] && break
        kill -0 "$xvfb" 2>/dev/null || fail "Xvfb ended at start-up"
        sleep 0.1
    done
    [ -s "$work/xvfb.display" ] || fail "Xvfb did not start"
    display=":$(head -n1 "$work/xvfb.display")"
    export DISPLAY="$display"
    # The caller's Wayland session, if any, is not the test's: the toolkit
    # would take it before the X server.
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE
    wm=""
    [ -z "$no_wm" ] || return 0
    [ -z "$shadowed" ] || shadowed_theme
    start_openbox
    wm=$!
    # A window mapped before the window manager manages the screen gets no
    # frame: wait for it to announce itself on the root window (up to 30 s:
    # on a loaded machine each look is a process start). One that could not
    # reach the display at once is started again, twice at most.
    starts=1
    for _ in $(seq $((300 * wait_factor))); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        if ! kill -0 "$wm" 2>/dev/null; then
            [ $starts -lt 3 ] || fail "openbox ended at start-up $starts times: $(tail -n 5 "$work/openbox.log")"
            starts=$((starts + 1))
            start_openbox
            wm=$!
        fi
        sleep 0.1
    done
    fail "openbox did not start within 30 s: $(tail -n 5 "$work/openbox.log")"
}

# openbox in the background, with the shadowed theme where start_x_session
# was asked for it.
start_openbox() {
    if [ -n "$shadowed" ]; then
        XDG_DATA_HOME="$work/openbox" openbox --config-file "$work/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
    else
        openbox >"$work/openbox.log" 2>&1 &
    fi
}

# An openbox theme, "Shadowed", whose frame is as large as a frame that counts
# a drop shadow, and a configuration that picks it, in $work/openbox.
# Clearlooks' frame (a border of 1, a title bar of 21) is padded by 37 pixels
# between the border and the window, with no handle below. The title bar's
# height follows its font: openbox's "sans" is whatever fontconfig picks (Nimbus
# Sans, 2 pixels lower, where DejaVu is missing), so the theme names DejaVu Sans.
shadowed_theme() {
    fc-match -f '%{family}' 'DejaVu Sans:bold' | grep -q 'DejaVu Sans' ||
        fail "no DejaVu Sans for the frame's title (fonts-dejavu-core)"
    mkdir -p "$work/openbox/themes/Shadowed/openbox-3"
    { cat /usr/share/themes/Clearlooks/openbox-3/themerc
        echo "window.client.padding.width: 37"
        echo "window.client.padding.height: 37"
        echo "window.handle.width: 0"
    } >"$work/openbox/themes/Shadowed/openbox-3/themerc"
    sed -e 's|<name>Clearlooks</name>|<name>Shadowed</name>|' -e 's|<name>sans</name>|<name>DejaVu Sans</name>|' \
        /etc/xdg/openbox/rc.xml >"$work/openbox/rc.xml"
    grep -q '<name>Shadowed</name>' "$work/openbox/rc.xml" || fail "openbox's configuration names no Clearlooks theme to replace"
    grep -q '<name>DejaVu Sans</name>' "$work/openbox/rc.xml" || fail "openbox's configuration names no sans font to replace"
}

# A session bus of the test's own, and on it the accessibility bus with its
# registry, which readers and programs find through the session bus's
# org.a11y.Bus; sets DBUS_SESSION_BUS_ADDRESS, $bus and $launcher.
start_accessibility_bus() {
    dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
    bus=$(cat "$work/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
    launcher=$!
    for _ in $(seq $((300 * wait_factor))); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "the accessibility bus did not start"
}

# Waits up to the given seconds (30 when none are given: a loaded machine
# starts a program slowly) for the program's window; sets $window.
find_window() {
    window=""
    for _ in $(seq $((${1:-30} * 10 * wait_factor))); do
        window=$(xdotool search --name "^$caption\$" 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the window did not open"
}

# Click into a field (by its row: 0 port, 1 message, 2 sender, or at the
# given x y in the window), select all and copy, as a person would, and read
# the clipboard. A marker put there first tells a fresh copy from an old one;
# the copy is tried again when the window was too busy to take it, and the
# text is empty when it never came.
field_text() { # row | x y
    marker="(no copy yet)"
    printf %s "$marker" | xclip -selection clipboard -i
    for _ in $(seq 50); do
        [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$marker" ] && break
        sleep 0.05
    done
    text=$marker
    for _ in 1 2 3 4 5; do
        if [ $# -ge 2 ]; then
            xdotool mousemove --window "$window" "$1" "$2" click 1
        else
            xdotool mousemove --window "$window" 120 $((20 + 30 * $1)) click 1
        fi
        xdotool key --window "$window" --clearmodifiers ctrl+a ctrl+c
        for _ in $(seq 10); do
            sleep 0.1
            text=$(timeout 5 xclip -selection clipboard -o 2>/dev/null || true)
            [ "$text" != "$marker" ] && break 2
        done
    done
    [ "$text" = "$marker" ] || printf %s "$text"
}

# Runs a check until it holds, for up to 5 s (stretched by the wait factor):
# the program shows a datagram within a frame, but a loaded machine can hold
# that frame back well past any fixed pause.
eventually() { # command [arguments]
    for _ in $(seq $((50 * wait_factor))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Another program holds UDP 4000 until killed; returns once it has bound, so
# that the program started next is sure to find the port taken. Sets $holder.
hold_port() {
    rm -f "$work/bound"
    # shellcheck disable=SC2016 # Perl's variables
    perl -MSocket -e 'socket(my $s, PF_INET, SOCK_DGRAM, 0) or die; bind($s, sockaddr_in(4000, INADDR_ANY)) or die "bind: $!";
        open(my $bound, ">", $ARGV[0]) or die; close($bound); sleep 120' "$work/bound" &
    holder=$!
    for _ in $(seq $((100 * wait_factor))); do
        [ -e "$work/bound" ] && return 0
        kill -0 "$holder" 2>/dev/null || break
        sleep 0.1
    done
    fail "the port holder did not bind UDP 4000"
}

# Whether a field (by its row, as field_text takes it) shows the text.
field_shows() { [ "$(field_text "$1")" = "$2" ]; } # row text

# Left, top, width and height of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# The window manager's frame around a window: its parent, which takes the outer size.
frame_of() { xwininfo -id "$1" -tree | awk '/Parent window id/ {print $4}'; }

# How many pixels of a screenshot are the lit bulb's yellow glass, within the
# given rectangle (WxH+X+Y) or on the whole screen: nothing else the program
# draws is yellow.
# The pixels are counted from their raw bytes: ImageMagick's text listing of
# a whole screen takes seconds.
yellow_pixels() { # screenshot [rectangle]
    if [ -n "${2:-}" ]; then
        convert "$1" -crop "$2" +repage -depth 8 rgb:-
    else
        convert "$1" -depth 8 rgb:-
    fi | perl -e 'local $/; my $bytes = <STDIN>;
        print scalar(grep { my ($r, $g, $b) = unpack "C3"; $r >= 200 && $g >= 170 && $b <= 120 } unpack "(a3)*", $bytes), "\n"'
}

# Closes the window through the window manager; the program must end within
# the given seconds (5 when none are given), with exit code 0.
close_window() {
    limit=${1:-5}
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    # The window manager lists a window a moment after it maps it, and wmctrl
    # finds windows in that list only: on a slow machine it can come up empty
    # (and says nothing) just after the window opened.
    asked=""
    for _ in $(seq $((100 * wait_factor))); do
        if wmctrl -c "$caption" 2>/dev/null; then
            asked=yes
            break
        fi
        sleep 0.1
    done
    [ -n "$asked" ] || fail "the window manager never listed the window '$caption', so it could not be closed"
    wait_for_exit "$limit" "of closing its window"
    # What the program said (a sanitizer's report, an error) tells why.
    [ "$status" -eq 0 ] || fail "exit code $status after closing the window$(
        [ -s "$work/udplamp.log" ] && printf '; its output ends:\n' && tail -n 60 "$work/udplamp.log")"
}

# Waits up to the given seconds for the program ($lamp) to end, failing with
# the given words when it does not; sets $status to its exit code.
wait_for_exit() { # seconds what-happened
    for _ in $(seq $(($1 * 10 * wait_factor))); do
        kill -0 "$lamp" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$lamp" 2>/dev/null && fail "the program did not end within $1 s $2"
    status=0
    wait "$lamp" || status=$?
}
