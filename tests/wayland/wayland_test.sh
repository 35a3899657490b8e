#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program on Wayland, started as a Wayland session starts it: no
# QT_QPA_PLATFORM, XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY naming a live
# compositor (weston's headless backend) and a DISPLAY that no X server
# answers. It must open its window natively on Wayland without asking X,
# show the datagrams (its fields read through AT-SPI, the bulb in the
# compositor's screenshots) and end with exit code 0 when its window is asked
# to close; with exit code 1 when the compositor goes away under it; and,
# with no platform to start on, with exit code 1 and one line saying why.
# Runs in a network namespace of its own (UDP 4000 is free, and the X socket
# it listens on is the namespace's own), with a runtime folder and a home of
# its own.
# Usage: wayland_test.sh path/to/udplamp path/to/weston_close_module.so \
#        qt-platform-plugin-folder path/to/wayland_fields.py
set -eu

program=$1
# Weston takes a module name without a leading slash for one of its own.
closer=$(realpath "$2")
platforms=$3
fields=$4
work=$(mktemp -d)
weston="" lamp="" bus="" launcher="" x_listener=""
finish() {
    show_logs_on_failure $?
    # shellcheck disable=SC2086 # each is empty until started
    kill $lamp $launcher $bus $x_listener $weston 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/../x11/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"

[ -f "$closer" ] || fail "weston_close_module is not built ($closer): the build found no libweston-NN-dev (scripts/install-deps.sh installs it)"
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps.sh installs it)"
[ -d "$platforms" ] || fail "no Qt platform plugin folder at $platforms"

# Nothing of the caller's session reaches the program: it gets only what the
# test names. Weston, the buses and Qt keep what they write in the test's
# folder, not in the caller's home or runtime folder.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_QPA_PLATFORM XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP
mkdir -m 700 "$work/runtime" "$work/home" "$work/shots"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
socket=wayland-udplamp

# Weston on its headless backend, drawing with pixman so that its screenshots
# hold pixels; --debug lets weston-screenshooter take them, --idle-time=0
# keeps the screen from fading, and the module closes windows on SIGUSR1.
start_weston() {
    rm -f "$XDG_RUNTIME_DIR/$socket"
    weston --backend=headless-backend.so --use-pixman --width=800 --height=600 --socket=$socket --no-config \
        --debug --idle-time=0 --modules="$closer" --log="$work/weston.log" >"$work/weston-out.log" 2>&1 &
    weston=$!
    for _ in $(seq $((300 * wait_factor))); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && grep -q "weston_close_module" "$work/weston.log" 2>/dev/null && return 0
        kill -0 "$weston" 2>/dev/null || fail "weston ended at start-up: $(tail -n 5 "$work/weston.log")"
        sleep 0.1
    done
    fail "weston did not start within 30 s: $(tail -n 5 "$work/weston.log")"
}

# A screenshot of the whole output, as $work/NAME.png.
shot() {
    rm -f "$work/shots/"*.png
    (cd "$work/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >"$work/screenshooter.log" 2>&1) ||
        fail "weston-screenshooter failed: $(cat "$work/screenshooter.log")"
    for picture in "$work/shots/"*.png; do
        [ -f "$picture" ] || fail "weston-screenshooter wrote no picture: $(cat "$work/screenshooter.log")"
        mv "$picture" "$work/$1.png"
        return 0
    done
}
# Nothing else on weston's screen is yellow: the panel and background are grey.
lit() { shot "$1" && [ "$(yellow_pixels "$work/$1.png")" -ge 200 ]; }
dark() { shot "$1" && [ "$(yellow_pixels "$work/$1.png")" -eq 0 ]; }

# What the window shows, read through AT-SPI: "name<TAB>text" per field and
# "bulb<TAB>Lamp on|Lamp off".
read_window() { /usr/bin/python3 "$fields" "$caption" >"$work/fields" 2>"$work/fields.err"; }
shows() { # name text
    read_window && grep -qxF "$(printf '%s\t%s' "$1" "$2")" "$work/fields"
}
what_it_shows() { tr '\t\n' '=;' <"$work/fields"; cat "$work/fields.err"; }


# The stale DISPLAY: an X display number with no server, whose socket the
# test listens on in the namespace's own abstract socket space (where X
# clients look first) to see whether anything asks it. It hangs up on every
# connection, so no X server answers there; a compositor that starts Xwayland
# on demand would start one on such a connection.
stale=4711
while [ -e "/tmp/.X11-unix/X$stale" ]; do stale=$((stale + 1)); done
: >"$work/x-asked"
python3 -c '
import socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
listener.listen(8)
open(sys.argv[2], "w").close()
while True:
    connection, _ = listener.accept()
    with open(sys.argv[3], "a") as asked:
        asked.write("asked\n")
    connection.close()
' "$stale" "$work/x-listening" "$work/x-asked" 2>"$work/x-listener.log" &
x_listener=$!
for _ in $(seq $((100 * wait_factor))); do
    [ -e "$work/x-listening" ] && break
    sleep 0.1
done
[ -e "$work/x-listening" ] || fail "the X socket listener did not start: $(cat "$work/x-listener.log")"

start_weston
start_accessibility_bus
# The sanitizer build's leak report names the toolkit's own Wayland leaks
# (tests/shared/lsan.supp) only with the full unwinder.
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"

# Started as a Wayland session starts it. A program tells the accessibility
# bus about itself only when a reader is known to run; this one is told that
# one always does.
start_as_session() {
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$socket DISPLAY=:$stale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$program" >"$work/udplamp.log" 2>&1 &
    lamp=$!
    # Each look waits up to 10 s for the window to reach the bus.
    for _ in $(seq $((3 * wait_factor))); do
        read_window && return 0
        kill -0 "$lamp" 2>/dev/null || fail "the program ended at start-up: $(cat "$work/udplamp.log")"
    done
    fail "the window did not open: $(what_it_shows)"
}

start_as_session
shows "Local Port" 4000 || fail "port field: expected 4000: $(what_it_shows)"
shows bulb "Lamp off" || fail "the bulb is not off at start: $(what_it_shows)"
dark start || fail "the bulb is lit before any command: $(yellow_pixels "$work/start.png") yellow pixels"
send_text "on"
eventually lit on || fail "the bulb is not lit after on: $(yellow_pixels "$work/on.png") yellow pixels"
shows Message on || fail "message field: expected on: $(what_it_shows)"
shows From 127.0.0.1 || fail "sender field: expected 127.0.0.1: $(what_it_shows)"
shows bulb "Lamp on" || fail "the bulb does not read on: $(what_it_shows)"
send_text "hello"
eventually shows Message hello || fail "message field: expected hello: $(what_it_shows)"
lit hello || fail "a plain message put the bulb out"
send_text "OFF"
eventually dark off || fail "the bulb is still lit after OFF"
shows Message OFF || fail "message field: expected OFF: $(what_it_shows)"

# Asked to close, as its close button asks: exit code 0.
kill -USR1 "$weston"
wait_for_exit 5 "of its window being asked to close"
lamp=""
[ "$status" -eq 0 ] || fail "exit code $status after its window was asked to close: $(tail -n 5 "$work/udplamp.log")"
[ ! -s "$work/x-asked" ] || fail "the program asked the X display :$stale though its session is Wayland's"

# The compositor gone under the running window, a few times (a race between
# the toolkit noticing and the program's own work): ended (SIGTERM) and
# crashed (SIGKILL).
for signal in TERM KILL TERM; do
    start_as_session
    send_text "on"
    eventually lit "before-$signal" || fail "the bulb is not lit before the compositor's $signal"
    kill -"$signal" "$weston"
    wait "$weston" 2>/dev/null || true
    weston=""
    wait_for_exit 5 "of its compositor going away ($signal)"
    lamp=""
    [ "$status" -eq 1 ] ||
        fail "exit code $status after the compositor went away ($signal): $(tail -n 3 "$work/udplamp.log")"
    start_weston
done

# No platform to start on: one line in the program's words, exit code 1.
says() { # what-it-must-say case [NAME=value...]
    expected=$1 case=$2
    shift 2
    status=0
    env "$@" "$program" >"$work/out.log" 2>"$work/err.log" </dev/null || status=$?
    [ $status -eq 1 ] || fail "$case: exit code $status, not 1: $(cat "$work/err.log")"
    [ "$(wc -l <"$work/err.log")" -eq 1 ] || fail "$case: not one line: $(cat "$work/err.log")"
    grep -qF "$expected" "$work/err.log" || fail "$case: said '$(cat "$work/err.log")', not '$expected'"
}
says 'udplamp: cannot open the Wayland display "no-compositor"' "QT_QPA_PLATFORM=wayland, no compositor" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-compositor
says 'udplamp: cannot open the Wayland display "no-compositor"' "a Wayland session, no compositor, no DISPLAY" \
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=no-compositor
# A live Wayland session without Qt's Wayland plugin, and no DISPLAY: in a
# mount namespace of its own, the plugin folder without the Wayland plugins.
mkdir "$work/platforms"
for plugin in "$platforms"/*.so; do
    case $(basename "$plugin") in
    *wayland*) ;;
    *) cp "$plugin" "$work/platforms/" ;;
    esac
done
[ -n "$(ls "$work/platforms")" ] || fail "no Qt platform plugins in $platforms"
# shellcheck disable=SC2016 # expanded by the inner shell
XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$socket unshare --mount --propagation private \
    sh -c 'mount --bind "$1" "$2" && exec "$3"' sh "$work/platforms" "$platforms" "$program" \
    >"$work/out.log" 2>"$work/err.log" </dev/null && status=0 || status=$?
case "$status:$(wc -l <"$work/err.log"):$(cat "$work/err.log")" in
'1:1:udplamp: cannot open the Wayland display "'$socket'"'*qt6-wayland*) ;;
*"cannot change root filesystem propagation"*)
    fail "the case without the Wayland plugin needs a private mount namespace, which a plain chroot (its root no mount point) cannot have" ;;
*) fail "without the Wayland plugin: exit code $status, said '$(cat "$work/err.log")'" ;;
esac

echo "PASS: started as a Wayland session with a stale DISPLAY, opened natively on Wayland without asking X, showed the datagrams, lit and put out the bulb, closed with exit code 0; the compositor gone three times: exit code 1; no compositor, or no Wayland plugin: one line and exit code 1"
