#!/bin/sh
# SPDX-License-Identifier: MIT
# udplamp.exe under Wine against what Windows users meet around it:
# - the wall clock set back an hour while it runs (a manual change, a time
#   sync's correction): a datagram sent after the step shows at once. The
#   program's own wall clock is stepped with faketime's library, the
#   monotonic clock left alone, and the message field is read from another
#   process with WM_GETTEXT, so that no input hurries the frame;
# - the largest datagrams, paced, that fill the receiver thread's ring while
#   the window takes a batch: "on" sent afterwards still shows within a
#   second, as the watcher (window_texts.exe watch) reads the window;
# - a DLL planted beside it under the name of one it loads when a screen
#   reader asks (oleacc.dll): asked for its accessible objects, the window
#   answers and the planted DLL never runs;
# - a file name beyond Windows-1252 (ЛАМПА.exe): the error box, which is also
#   the program's button on the task bar, is captioned "Лампа"; ÜdpLämpe.exe's
#   "Üdplämpe" as before.
# Runs in a network namespace of its own, so UDP 4000 is free.
# Usage: wine_hazards_test.sh udplamp.exe window_texts.exe accessible_names.exe system_probe.exe oleacc.dll wine-prefix
set -eu

program=$1
probe=$2
reader=$3
system_probe=$4
planted=$5
WINE=${WINE:-wine}
export WINEPREFIX="$6" WINEARCH="${WINEARCH:-win32}" WINEDEBUG=-all
# File names and arguments beyond ASCII pass between Linux and Wine as UTF-8.
export LC_ALL=C.UTF-8
caption="Kyt VCL ZUD Arozadi Dididudi - Dozo"
work=$(mktemp -d)
xvfb="" wm="" lamp="" holder="" watcher=""
# shellcheck disable=SC2086 # each is empty when not running
finish() { end_wine_session $? $lamp $holder $watcher; }
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/../x11/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"
# shellcheck source=tests/wine/wine_session.sh
. "$(dirname "$0")/wine_session.sh"

make_wine_prefix
stop_wineserver
start_x_session
# One server for the whole run, started here without faketime's library, so
# that only the program's own clock is stepped.
wineserver -p
set_wine_resolution

# Polls the message field for the given time; true once it shows the text.
shows_within() { # milliseconds text
    deadline=$(($(date +%s%N) + $1 * 1000000))
    while [ "$(date +%s%N)" -lt $deadline ]; do
        probe form TForm1 >"$work/texts"
        [ "$(field Edit2)" = "$2" ] && return 0
    done
    return 1
}

# ---- The wall clock set back an hour --------------------------------------
# The Wine loader of the prefix's kind preloads faketime's library of the same
# kind, and only it and what it starts do: the 32-bit loader is started
# directly, not through the starter script /usr/bin/wine, because faketime's
# shared state, made by the first process that preloads it, is laid out per
# kind, and a 32-bit process that finds a 64-bit one's waits on it for ever.
if [ "$WINEARCH" = win64 ]; then
    stepped_wine=$WINE kind=amd64 libraries=x86_64-linux-gnu
else
    stepped_wine=/usr/lib/wine/wine kind=i386 libraries=i386-linux-gnu
fi
faketime_library=/usr/lib/$libraries/faketime/libfaketime.so.1
[ -f "$faketime_library" ] || fail "faketime's library for $kind is not installed (Debian: libfaketime:$kind)"
# 32-bit Wine reads the clock through glibc's 64-bit time calls
# (__clock_gettime64 and kin), which Debian 12's faketime (0.9.10) does not
# wrap: there the step would not reach the program, so this part is skipped,
# saying why; 64-bit Wine, and 32-bit Wine on Debian 13, are stepped.
if [ "$kind" = amd64 ] || grep -q __clock_gettime64 "$faketime_library"; then
    echo +0 >"$work/faketime"
    # What the program reads of the clock, with faketime's library preloaded:
    # the wall clock from the file (read again at every call), the monotonic
    # one real. env runs the command in its own place, so that $! below is
    # the program's.
    stepped_clock="LD_PRELOAD=$faketime_library FAKETIME_TIMESTAMP_FILE=$work/faketime
        FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1"
    # shellcheck disable=SC2086 # one word per variable
    env $stepped_clock "$stepped_wine" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
    lamp=$!
    find_window
    send_text before
    # A minute, as each probe is a Wine process of its own, slow to start on a
    # loaded machine; what the clock's step would cost is an hour.
    shows_within 60000 before || fail "the first datagram was not shown: '$(field Edit2)'"
    echo -3600 >"$work/faketime"
    # The step reaches a program under Wine: its wall clock is an hour behind.
    # shellcheck disable=SC2086 # one word per variable
    stepped=$(env $stepped_clock "$stepped_wine" "$system_probe" clock </dev/null |
        tr -d '\r' | sed -n 's/^Clock=//p')
    behind=$(($(date +%s) - ${stepped:-0}))
    if [ $behind -lt 3590 ] || [ $behind -gt 3610 ]; then
        fail "faketime did not set the program's clock back an hour (it is $behind s behind)"
    fi
    send_text after
    shows_within 60000 after ||
        fail "with the clock set back an hour, a datagram sent after the step is not shown: '$(field Edit2)'"
    close_window
    lamp=""
    stepped_shown="showed a datagram at once after its wall clock was set back an hour, "
else
    stepped_shown=""
    echo "SKIP: the wall clock's step: faketime's $kind library wraps none of the" \
        "64-bit time calls through which 32-bit Wine reads the clock"
fi

# ---- The largest datagrams, paced, from anyone on the network --------------
# After streams of small datagrams (so that the program's batches grow), ten
# times one small datagram and 120 of the largest (65,507 bytes), one every
# 0.1 ms: the receiver thread's ring (4 MiB) fills by bytes while the window
# takes one batch. Whatever is dropped meanwhile, "on" sent afterwards shows
# within a second. The sender counts what left it; the namespace's
# OutDatagrams must have grown by as much.
"$WINE" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
send_text ready
shows_within 60000 ready || fail "the first datagram was not shown: '$(field Edit2)'"
"$WINE" "$probe" watch TForm1 10 </dev/null >"$work/watch" 2>/dev/null &
watcher=$!
watched() { tr -d '\r' <"$work/watch"; }
out_before=$(udp_datagrams_sent) || fail "no count of UDP datagrams sent in /proc/net/snmp"
sent=$(perl -MSocket -MTime::HiRes=time -e '
    socket(my $s, PF_INET, SOCK_DGRAM, 0) or die "socket: $!";
    setsockopt($s, SOL_SOCKET, SO_SNDBUF, 1 << 20) or die "SO_SNDBUF: $!";
    my $to = sockaddr_in(4000, inet_aton("127.0.0.1"));
    my $sent = 0;
    sub out { my $n = send($s, $_[0], 0, $to); die "send: $!" unless defined $n && $n == length $_[0]; $sent++ }
    for my $stream (1 .. 3) { out("small $stream $_") for 1 .. 2000; select(undef, undef, undef, 0.1) }
    my $largest = "L" x 65507;
    for my $round (1 .. 10) {
        out("x");
        select(undef, undef, undef, 0.005);
        for (1 .. 120) { my $due = time + 0.0001; out($largest); 1 while time < $due }
        select(undef, undef, undef, 0.05);
    }
    print "$sent\n";') || fail "the sender of the largest datagrams failed"
out_after=$(udp_datagrams_sent) || fail "no count of UDP datagrams sent in /proc/net/snmp"
[ $((out_after - out_before)) -ge "$sent" ] ||
    fail "the namespace sent $((out_after - out_before)) datagrams, the sender counted $sent"
# What the window had taken before the "on", then whether it shows within a
# second of its sending, as the watcher, reading all along, saw it.
sleep 2
records=$(watched | grep -c '^--$' || true)
send_text on
sleep 1
shown=$(watched | awk -v after="$records" '/^--$/ { n++; next } n >= after && /^Edit2=on$/ { print "yes"; exit }')
kill "$watcher" 2>/dev/null || true
[ "$(watched | grep -c '^--$')" -gt "$records" ] || fail "window_texts.exe watched nothing in the second after \"on\""
[ "$shown" = yes ] || fail "after $sent datagrams, the largest paced, \"on\" was not shown within a second (the window showed '$(watched | sed -n 's/^Edit2=//p' | tail -n1 | cut -c1-20)')"
close_window
lamp=""

# ---- A DLL planted beside the program --------------------------------------
downloads="$work/Downloads"
mkdir "$downloads"
cp "$program" "$downloads/udplamp.exe"
cp "$system_probe" "$downloads/system_probe.exe"
cp "$planted" "$downloads/oleacc.dll"
marker="$downloads/planted-dll-ran"
# Windows looks beside the program first for a DLL loaded by its bare name
# (oleacc.dll is none of the few it always takes from its own folder). Wine
# prefers its own built-in oleacc.dll unless told to try a DLL file first, as
# Windows does: then the planted DLL runs in a program that loads it so.
probe_load=$(WINEDLLOVERRIDES="oleacc=n,b" "$WINE" "$downloads/system_probe.exe" load oleacc.dll </dev/null 2>&1 | tr -d '\r')
[ -f "$marker" ] || fail "the planted oleacc.dll did not run even when loaded by its bare name ($probe_load)"
rm -f "$marker"
WINEDLLOVERRIDES="oleacc=n,b" "$WINE" "$downloads/udplamp.exe" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
# A client asks the window for its accessible objects, as a screen reader does.
"$WINE" "$reader" form TForm1 </dev/null 2>&1 | tr -d '\r' >"$work/names"
grep -qxF "Window=window|$caption" "$work/names" ||
    fail "the window did not answer a screen reader: $(cat "$work/names")"
grep -qxF "Edit2=editable text|Message" "$work/names" || fail "the message field was not described: $(cat "$work/names")"
[ ! -f "$marker" ] || fail "the oleacc.dll planted beside udplamp.exe ran when a screen reader asked the window"
close_window
lamp=""

# ---- A file name beyond Windows-1252 ---------------------------------------
# Another program holds UDP 4000, so that the program shows its error box,
# captioned with its title; the box is found by that caption.
hold_port
mkdir "$work/renamed"
for named in "ЛАМПА.exe|Лампа" "ÜdpLämpe.exe|Üdplämpe"; do
    file=${named%|*} title=${named#*|}
    cp "$program" "$work/renamed/$file"
    "$WINE" "$work/renamed/$file" </dev/null >"$work/udplamp.log" 2>&1 &
    lamp=$!
    for _ in $(seq 100); do
        probe box "$title" >"$work/texts" || true
        [ -n "$(field Text)" ] && break
        sleep 0.1
    done
    [ "$(field Text)" = "Unknown Error No. 10048." ] ||
        fail "$file showed no error box captioned '$title' ($(cat "$work/texts"))"
    kill "$lamp"
    wait "$lamp" 2>/dev/null || true
    lamp=""
done

echo "PASS: udplamp.exe under Wine ${stepped_shown}showed \"on\" within a second after $sent datagrams, the largest paced, answered a screen reader without running the oleacc.dll planted beside it, and captioned its error box 'Лампа' and 'Üdplämpe' for ЛАМПА.exe and ÜdpLämpe.exe"
