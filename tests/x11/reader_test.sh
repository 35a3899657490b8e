#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program as a person who listens to it meets it: Orca, Debian's own
# screen reader, runs beside it in an X server with a session bus and an
# accessibility bus of their own, and what Orca says is read from its debug
# log. It must say the port field's name and whole text when the window
# opens, each field's name, role and text as Tab and Shift+Tab move through
# them, "Lamp on" and "Lamp off" when a datagram switches the bulb while the
# focus stays in a field, and the status line on its command. Runs in a
# network namespace of its own, so UDP 4000 is free.
# Usage: reader_test.sh path/to/udplamp path/to/orca_speech_log.py
set -eu

program=$1
orca_runner=$2
# Orca gets a /proc of its own below, mounted over this one.
if ! mountpoint -q /proc; then
    echo "SKIP: /proc is no mount point here, so Orca cannot have a process list of its own"
    exit 77
fi
work=$(mktemp -d)
xvfb="" wm="" lamp="" bus="" launcher="" orca=""
finish() {
    status=$?
    if [ $status -ne 0 ]; then
        echo "(exit status $status; what Orca said follows, then the last lines of the other logs)"
        grep -a "SPEECH OUTPUT" "$work/orca.log" 2>/dev/null || true
        for log in "$work"/*.log; do
            [ "$log" = "$work/orca.log" ] || tail -n 20 "$log"
        done
    fi
    # shellcheck disable=SC2086 # each is empty until started
    kill $lamp $orca $launcher $bus $wm $xvfb 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"

# Orca keeps its settings under HOME and the XDG folders and reads GSettings:
# here they are the test's own, never the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# shellcheck disable=SC2119 # with the window manager
start_x_session
start_accessibility_bus

# Orca in a process namespace of its own: it looks for another Orca of the
# same user among all processes and will not start beside one. Its /proc is
# mounted over the one there, which unshare makes private first, so that it
# reaches no other namespace; the root's propagation is left alone: in a
# plain chroot the root is no mount point, and changing it fails.
unshare --pid --fork --kill-child --mount --propagation unchanged --mount-proc /usr/bin/python3 "$orca_runner" "$work/orca.log" >"$work/orca-run.log" 2>&1 &
orca=$!
# Orca reads once it has told the accessibility registry which events to send
# it: those of the focus, of windows, of things coming into view, of the
# caret and of names, which everything below is heard through. The registry
# says so alike for every Orca, whatever its log prints on the way. Starting
# Orca can take a minute or more on a loaded machine.
a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
orca_listens() {
    registered=$(dbus-send --bus="$a11y_bus" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
        org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null) || return 1
    for event in Object:StateChanged:Focused Window:Activate: Object:StateChanged:Showing Object:TextCaretMoved: \
        Object:PropertyChange:AccessibleName; do
        printf %s "$registered" | grep -q "\"$event\"" || return 1
    done
}
# Bounded by the clock, as each look is a process start, slow when loaded.
deadline=$(($(date +%s) + 180 * wait_factor))
until orca_listens; do
    kill -0 "$orca" 2>/dev/null || fail "Orca ended at start-up"
    [ "$(date +%s)" -lt "$deadline" ] || fail "Orca did not start listening to the accessibility bus within $((180 * wait_factor)) s"
    sleep 0.1
done

# What Orca has said since the last mark, one utterance a line.
mark() { said_before=$(grep -ac "SPEECH OUTPUT" "$work/orca.log" || true); }
said() { grep -a "SPEECH OUTPUT" "$work/orca.log" | tail -n +$((said_before + 1)) | sed "s/.*SPEECH OUTPUT: '//; s/' *{.*//"; }
# Waits up to 30 s for Orca to say something matching the extended regular
# expression since the last mark; else counts a fault, says what was heard
# instead, and goes on, so that one run shows every fault.
faults=0
fault() {
    echo "FAIL: $*"
    faults=$((faults + 1))
}
expect() { # regex what-a-person-should-hear
    for _ in $(seq 300); do
        said | grep -Eq -- "$1" && return 0
        sleep 0.1
    done
    fault "$2; Orca said instead: $(said | tr '\n' '|')"
}
# The same for an utterance matching the first expression followed at once by
# one matching the second: a field's name and role, then its text.
expect_then() { # first-regex second-regex what-a-person-should-hear
    for _ in $(seq 300); do
        said | awk -v first="$1" -v second="$2" 'after && $0 ~ second { found = 1 } { after = $0 ~ first } END { exit !found }' &&
            return 0
        sleep 0.1
    done
    fault "$3; Orca said instead: $(said | tr '\n' '|')"
}
key() { xdotool key --clearmodifiers "$@"; }

# A program tells the accessibility bus about itself only when a reader is
# known to run; this one is told that one always does.
mark
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/udplamp.log" 2>&1 &
lamp=$!
# The program's first calls on the accessibility bus wait while Orca is busy.
find_window 30
expect_then "^Local Port.* text" "^4000([^0-9]|$)" \
    "the port field's name and role, then its whole text (\"4000\"), are not heard when the window opens"

# The bulb switched by datagrams while the focus stays in the port field.
mark
send_text on
expect "Lamp on" "\"on\" switches the bulb on, but \"Lamp on\" is not heard"
mark
send_text off
expect "Lamp off" "\"off\" puts the bulb out, but \"Lamp off\" is not heard"

# A datagram that switches nothing is not announced; the status line is read
# on Orca's command for it (Orca+KP_Enter, twice), once the datagram shows.
mark
send_text "Hello, lamp 12345"
# Asked again while the status line may not show the datagram yet.
for _ in 1 2 3 4 5; do
    key Insert+KP_Enter Insert+KP_Enter
    sleep 1
    said | grep -q "17 bytes received!" && break
done
expect "17 bytes received!" "Orca's status-bar command does not read the status line"
if said | grep -q "Lamp"; then
    fault "a datagram that switches nothing was announced as the bulb's state"
fi

# A whole message and a whole address are heard as Tab reaches their fields.
mark
key Tab
expect_then "^Message.* text" "^Hello, lamp 12345([^0-9]|$)" \
    "Tab to the message field: its name and role, then its whole text, are not heard"
mark
key Tab
expect_then "^From.* text" "^127[.]0[.]0[.]1([^0-9]|$)" \
    "Tab to the sender field: its name and role, then its whole text (\"127.0.0.1\"), are not heard"
mark
key shift+Tab
expect_then "^Message.* text" "^Hello, lamp 12345([^0-9]|$)" \
    "Shift+Tab back to the message field: its name and role, then its whole text, are not heard"
mark
key shift+Tab
expect_then "^Local Port.* text" "^4000([^0-9]|$)" \
    "Shift+Tab back to the port field: its name and role, then its whole text, are not heard"

close_window 5
lamp=""
[ "$faults" -eq 0 ] || fail "$faults of the things a person should hear were not heard"
echo "PASS: Orca says the fields' names, roles and whole texts on opening and on Tab and Shift+Tab, \"Lamp on\" and \"Lamp off\" as the bulb switches, and the status line on its command"
