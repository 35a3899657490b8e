#!/bin/sh
# SPDX-License-Identifier: MIT
# udplamp.exe as a person uses it on Windows, here under Wine in an X server
# with a window manager: datagrams sent from Linux, the window's texts read
# back through the window system by window_texts.exe, what a screen reader
# learns through Active Accessibility asked by accessible_names.exe, the error
# box for a taken port, and the close through the window manager. Runs in a
# network namespace of its own, so UDP 4000 is free. The table's payloads,
# and what the window should show of them, come from datagram_table, a helper
# of the Linux build (tests/shared/datagram_table.cpp); tests/shared/udp_send.sh sends them.
# Usage: wine_window_test.sh udplamp.exe window_texts.exe accessible_names.exe datagram_table wine-prefix [screenshot-dir]
set -eu

program=$1
probe=$2
reader=$3
cases=$4
table="$(dirname "$0")/../shared/datagrams.txt"
# The loader and prefix kind follow the build (see tests/wine/CMakeLists.txt).
WINE=${WINE:-wine}
export WINEPREFIX="$5" WINEARCH="${WINEARCH:-win32}" WINEDEBUG=-all
shots=${6:-}
title="udplamp" # the error box's caption: the program file's name
work=$(mktemp -d)
xvfb="" wm="" lamp="" holder="" listener="" other=""
finish() {
    status=$?
    if [ $status -ne 0 ]; then
        echo "(exit status $status; the last lines of the logs follow)"
        tail -n 20 "$work"/*.log 2>/dev/null || true
    fi
    # shellcheck disable=SC2086 # each is empty when not running
    kill $lamp $holder $listener $other 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    kill $wm $xvfb 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/../x11/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$(dirname "$0")/../shared/udp_send.sh"

# The table's cases, read before anything starts: without the Linux build's
# helper there is nothing to send, and the test fails.
[ -x "$cases" ] || fail "no $cases: build the Linux build's tests first (scripts/build.sh)"
"$cases" list "$table" >"$work/cases" || fail "datagram_table could not read $table"

# A prefix of its own, made once; no prompt for Wine's .NET or browser.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
    wineserver -w || true
fi
# The screen's resolution (the desktop's LogPixels) and the font set's, which
# a Windows set to a resolution has both; read back, so that a step that set
# nothing fails.
set_resolution() { # desktop-dpi font-set-dpi
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >"$work/reg.log" 2>&1 ||
        fail "could not set Wine's resolution: $(cat "$work/reg.log")"
    "$WINE" reg add "$font_set" /v LogPixels /t REG_DWORD /d "$2" /f >"$work/reg.log" 2>&1 ||
        fail "could not set Wine's font set: $(cat "$work/reg.log")"
    "$WINE" reg query "$font_set" /v LogPixels 2>/dev/null | tr -d '\r' | grep -qi "LogPixels.*REG_DWORD.*0x$(printf %x "$2")\$" ||
        fail "the font set's LogPixels does not read back as $2"
}
font_set='HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'
# The design resolution, so that the window opens as laid out, with Wine's
# own font set (96 dpi), whatever an earlier run left.
set_resolution 120 96
# Wine's desktop process keeps the display it started with: start afresh on ours.
wineserver -k 2>/dev/null || true
wineserver -w || true

# Room for the window grown at 192 dpi.
start_x_session --screen 1280x960

probe() { "$WINE" "$probe" "$@" </dev/null | tr -d '\r'; }
field() { sed -n "s/^$1=//p" "$work/texts"; }
# Each label's caption whole: the label as wide as the system draws the
# caption's characters in the form's font (a narrower one cuts its end off).
labels_whole() { # where
    for row in "1:Local Port: " "2:Message:" "3:From: "; do
        n=${row%%:*} expected=${row#*:}
        [ "$(field "Label$n")" = "$expected" ] || fail "$1: Label$n reads '$(field "Label$n")', not '$expected'"
        width=$(field "Label${n}Place" | sed -n 's/^\([0-9]*\)x.*/\1/p')
        needs=$(field "Label${n}Needs")
        if [ -z "$width" ] || [ -z "$needs" ]; then
            fail "$1: window_texts.exe gave no place or width for Label$n"
        fi
        [ "$width" -ge "$needs" ] || fail "$1: Label$n '$expected' is $width pixels wide and its caption is drawn $needs wide"
    done
}
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# A datagram from the given local address to 127.0.0.1:4000: a text as it
# is, or the payload of the table's case N (counted from 1).
send_datagram() { # text sender
    send_text "$1" "$2"
}
send_case() { # N sender
    "$cases" payload "$table" "$1" >"$work/payload" || fail "no case $1 in the table"
    send_file "$work/payload" "$2"
}
# The table's case N's message as the message field shows it, written as
# window_texts.exe writes it: a control byte as its control picture (\u2400
# to \u2421) with "pictures", in caret notation (^J) with "carets", which is
# what a font without the pictures gets; a byte Windows-1252 leaves undefined
# as <81>.
shown() { # pictures|carets N
    "$cases" shown "$table" "$2" "$1"
}

"$WINE" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
probe form TForm1 >"$work/texts"
[ "$(field Edit1)" = "4000" ] || fail "port field: '$(field Edit1)'"
[ "$(field Image1)" = "visible 52x54 at 295,30" ] || fail "unlit bulb: '$(field Image1)'"
[ "$(field Image2)" = "hidden 52x54 at 295,30" ] || fail "lit bulb: '$(field Image2)'"
labels_whole "at 120 dpi with the 96-dpi font set"
shot start

# What a screen reader learns through Active Accessibility: the window and its
# fields by name, the bulb as a graphic named by its state, the status line
# by its text; and that a lamp command announces the picture that now shows
# and the status line's new text. Each line is "role|name".
reader() { "$WINE" "$reader" "$@" </dev/null | tr -d '\r'; }
said() { sed -n "s/^$1=//p" "$work/names"; }
expect_said() { # what, expected
    [ "$(said "$1")" = "$2" ] || fail "a screen reader finds $1 as '$(said "$1")', not '$2'"
}
reader form TForm1 >"$work/names"
expect_said Window "window|$caption"
expect_said Edit1 "editable text|Local Port"
expect_said Edit2 "editable text|Message"
expect_said Edit3 "editable text|From"
expect_said Image1 "visible|graphic|Lamp off"
expect_said Image2 "hidden|graphic|Lamp on"
expect_said StatusBar1 "status bar|"
# Each label just before its field, and Tab still through the fields in order.
expect_said Before "Edit1:Local Port: ,Edit2:Message:,Edit3:From: "
expect_said Tabs "Edit1,Edit2,Edit3"
"$WINE" "$reader" events TForm1 6 </dev/null >"$work/events" 2>&1 &
listener=$!
for _ in $(seq 300); do
    grep -q ready "$work/events" && break
    sleep 0.1
done
grep -q ready "$work/events" || fail "accessible_names.exe could not listen: $(cat "$work/events")"
send_datagram on 127.0.0.1
sleep 1
send_datagram off 127.0.0.1
wait "$listener" || true
listener=""
tr -d '\r' <"$work/events" >"$work/heard"
for announced in "statechange=Image2 visible|graphic|Lamp on" "namechange=StatusBar1 status bar|2 bytes received!" \
    "statechange=Image1 visible|graphic|Lamp off" "namechange=StatusBar1 status bar|3 bytes received!"; do
    grep -qxF "$announced" "$work/heard" || fail "not announced: '$announced'; heard: $(cat "$work/heard")"
done
reader form TForm1 >"$work/names"
expect_said Image1 "visible|graphic|Lamp off"
expect_said StatusBar1 "status bar|3 bytes received!"

# Whether the message field shows a message, in either of its written forms.
shows() { # pictures carets
    [ "$(field Edit2)" = "$1" ] || [ "$(field Edit2)" = "$2" ]
}
# Waits until the window shows a message and count; leaves what the window
# shows in $work/texts.
await() { # count pictures carets
    for _ in $(seq 60); do
        probe form TForm1 >"$work/texts"
        [ "$(field StatusBar1)" = "$1 bytes received!" ] && shows "$2" "$3" && break
        sleep 0.1
    done
}
# Sends a text and waits until the window shows it: printable ASCII with no
# backslash, written by window_texts.exe as it is.
deliver() { # text sender count
    send_datagram "$1" "$2"
    await "$3" "$1" "$1"
}
bulb_state() { [ "$(field Image2 | cut -d' ' -f1)" = visible ] && echo lit || echo unlit; }

# Every case of the table: the bulb is first put in the case's state before
# (by "ON" or "OFF"), then the case's datagram must leave the message field,
# the count and the bulb as the table says. The bulbs' two pictures always
# show one bulb.
failures=0
checked=0
state=unlit
while IFS='|' read -r before count after name; do
    checked=$((checked + 1))
    if [ "$before" != "$state" ]; then
        if [ "$before" = lit ]; then deliver ON 127.0.0.1 2; else deliver OFF 127.0.0.1 3; fi
    fi
    pictures=$(shown pictures $checked) || fail "no message for case $checked of the table"
    carets=$(shown carets $checked) || fail "no message for case $checked of the table"
    send_case $checked 127.0.0.1
    await "$count" "$pictures" "$carets"
    state=$(bulb_state)
    got="$(field Edit3)|$(field StatusBar1)|$state|$(field Image1 | cut -d' ' -f1)"
    want="127.0.0.1|$count bytes received!|$after|$([ "$after" = lit ] && echo hidden || echo visible)"
    [ "$name" != "control bytes" ] || echo "control bytes shown as: $(field Edit2)"
    if ! shows "$pictures" "$carets"; then
        echo "FAIL: $name: message field shows '$(field Edit2)', expected '$pictures' or '$carets'"
        failures=$((failures + 1))
    elif [ "$got" != "$want" ]; then
        echo "FAIL: $name: got '$got', expected '$want'"
        failures=$((failures + 1))
    fi
done <"$work/cases"

[ $checked -gt 0 ] || fail "no case read from the datagram table"

# The sender field names the last sender.
deliver "from two" 127.0.0.2 8
[ "$(field Edit3)" = "127.0.0.2" ] || { echo "FAIL: sender field: '$(field Edit3)'"; failures=$((failures + 1)); }
shot datagrams
[ $failures -eq 0 ] || fail "$failures datagrams shown wrongly"

# A message longer than the field shows from its first character on.
long="Wide start: a quick brown fox jumps over the lazy dog and runs far off"
deliver "$long" 127.0.0.1 70
shows "$long" "$long" || fail "long message: '$(field Edit2)'"
[ "$(field Edit2First)" = 0 ] || fail "long message: the field shows it from character $(field Edit2First) on"
[ "$(field Edit3First)" = 0 ] || fail "sender field: shown from character $(field Edit3First) on"
shot long-message

# While a loop of Windows' own runs (here the system menu's; a message box's
# and a moving window's are alike), datagrams wait in the socket: none is
# shown until it ends, then all are, in their order, and the window carries
# on. The window answers meanwhile.
deliver OFF 127.0.0.1 3
probe menu TForm1 open >"$work/texts"
[ "$(field Menu)" = open ] || fail "the system menu did not open"
send_datagram on 127.0.0.1
send_datagram held 127.0.0.2
sleep 0.5
probe form TForm1 >"$work/texts"
got="$(field Edit2)|$(field Edit3)|$(field StatusBar1)|$(bulb_state)"
[ "$got" = "OFF|127.0.0.1|3 bytes received!|unlit" ] ||
    fail "inside the menu's loop the window shows '$got', not the last datagram before it"
probe menu TForm1 close >"$work/texts"
[ "$(field Menu)" = closed ] || fail "the system menu did not close"
for _ in $(seq 60); do
    probe form TForm1 >"$work/texts"
    [ "$(field Edit2)" = held ] && break
    sleep 0.1
done
got="$(field Edit2)|$(field Edit3)|$(field StatusBar1)|$(bulb_state)"
[ "$got" = "held|127.0.0.2|4 bytes received!|lit" ] ||
    fail "after the menu's loop the window shows '$got', not both held datagrams in order"

# The focus stays where the user left it: Tab to the message field, switch
# to another program (xmessage) and back, and the message field has it still,
# as in a dialog box; coming back must not put it on the port field.
focus_is() { # field (a pattern) active
    for _ in $(seq 60); do
        probe focus TForm1 >"$work/focus"
        # shellcheck disable=SC2254 # the field is a pattern on purpose
        case "$(sed -n 's/^Focus=//p' "$work/focus")|$(sed -n 's/^Active=//p' "$work/focus")" in
        $1"|$2") return 0 ;;
        esac
        sleep 0.1
    done
    return 1
}
xdotool windowactivate --sync "$window" >/dev/null 2>&1
focus_is Edit1 yes || fail "the port field lacks the focus in the active window: $(tr '\n' ' ' <"$work/focus")"
xdotool key --clearmodifiers Tab
focus_is Edit2 yes || fail "Tab did not move the focus to the message field: $(tr '\n' ' ' <"$work/focus")"
xmessage -name other-program "another program" >/dev/null 2>&1 &
other=$!
other_window=""
for _ in $(seq 300); do
    other_window=$(xdotool search --classname '^other-program$' 2>/dev/null | head -n1 || true)
    [ -n "$other_window" ] && break
    sleep 0.1
done
[ -n "$other_window" ] || fail "xmessage's window did not open"
xdotool windowactivate --sync "$other_window" >/dev/null 2>&1
focus_is '*' no || fail "udplamp's window stayed active beside another program: $(tr '\n' ' ' <"$work/focus")"
xdotool windowactivate --sync "$window" >/dev/null 2>&1
focus_is Edit2 yes || fail "back in the window, the focus is not on the message field: $(tr '\n' ' ' <"$work/focus")"
kill $other
other=""

close_window
lamp=""

# Another program holds UDP 4000: the error box names Windows Sockets' code,
# and once it is answered the window opens all the same.
hold_port
"$WINE" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
main_caption=$caption
caption=$title
find_window
box=$window
caption=$main_caption
probe box "$title" >"$work/texts"
shot taken-port
[ "$(field Text)" = "Unknown Error No. 10048." ] || fail "error box text: '$(field Text)'"
[ "$(field Icon)" = "shown" ] || fail "error box icon: '$(field Icon)'"
[ "$(field Button)" = "OK" ] || fail "error box buttons: '$(field Button)'"
xdotool windowactivate --sync "$box" key --clearmodifiers Return >/dev/null 2>&1 || xdotool key --window "$box" Return
find_window
close_window
lamp=""
kill $holder
holder=""

# Where the controls are, from window_texts.exe's lines: all inside the
# client area, the bulb whole and to the right of the edits, the status line
# below the edits and the bulb; and the window at its stored outer size up to
# 120 dpi, its client area (the stored 372 x 129) grown above as much as the
# layout was (the bulb's place tells: 295 pixels from the left as stored),
# whatever size of frame the system draws there, and higher still where the
# status line needs it: up to 120 dpi too, where the frame leaves too little
# below the fields for it (Wine 10's frame at 120 dpi is 40 pixels high, not
# the design's 35), by just what keeps it off the lowest one.
layout_fits() { # dpi
    perl -e 'my ($dpi) = @ARGV; my %place; my ($cw, $ch, $ow, $oh);
        while (<STDIN>) {
            ($cw, $ch) = ($1, $2) if /^Client=(\d+)x(\d+)$/;
            ($ow, $oh) = ($1, $2) if /^Outer=(\d+)x(\d+)$/;
            $place{$1} = [$4, $5, $2, $3] if /^(Edit\dPlace|StatusBar1Place|Image1)=(?:\w+ )?(\d+)x(\d+) at (-?\d+),(-?\d+)$/;
        }
        my @problems;
        for my $name (sort keys %place) {
            my ($l, $t, $w, $h) = @{$place{$name}};
            push @problems, "$name outside the client area" if $l < 0 || $t < 0 || $l + $w > $cw || $t + $h > $ch;
        }
        my $status = $place{StatusBar1Place}[1];
        for my $edit (qw(Edit1Place Edit2Place Edit3Place)) {
            my ($l, $t, $w, $h) = @{$place{$edit}};
            push @problems, "the status line covers $edit" if $t + $h > $status;
            push @problems, "the bulb covers $edit" if $l + $w > $place{Image1}[0];
        }
        push @problems, "the status line covers the bulb" if $place{Image1}[1] + 54 > $status;
        my $growth = $place{Image1}[0] / 295;
        if ($dpi <= 120) {
            my $lowest = 0;
            for my $edit (qw(Edit1Place Edit2Place Edit3Place)) {
                my $bottom = $place{$edit}[1] + $place{$edit}[3];
                $lowest = $bottom if $bottom > $lowest;
            }
            my $frame = $oh - $ch;
            my $needs = $lowest + $place{StatusBar1Place}[3];
            my $high = 164 - $frame < $needs ? $needs + $frame : 164;
            push @problems, "outer size ${ow}x$oh, not 380x$high" if $ow != 380 || $oh != $high;
        } else {
            push @problems, "client area ${cw}x$ch not grown from 372x129 by $growth"
                if $cw < 372 * $growth * 0.95 || $cw > 372 * $growth * 1.05 || $ch < 129 * $growth * 0.95
                || $ch > 129 * $growth * 1.05 + $place{StatusBar1Place}[3];
        }
        print join("; ", @problems);' "$1" <"$work/texts"
}

# On other screens the layout follows the font: on a 96-dpi screen it
# shrinks in the stored window; on 144- and 192-dpi screens the client area
# grows with it. Both bulb pictures keep their 52 x 54 pixels and stay on
# top of each other, nothing covers anything else, and every label shows its
# whole caption; with Wine's own font set, then with the 120-dpi one, as a
# Windows set to 120 dpi has it (and at 120 dpi itself).
for round in 96:96 144:96 192:96 96:120 120:120 144:120 192:120; do
    dpi=${round%:*} fonts=${round#*:}
    where="at $dpi dpi with the $fonts-dpi font set"
    set_resolution "$dpi" "$fonts"
    "$WINE" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
    lamp=$!
    find_window
    probe form TForm1 >"$work/texts"
    shot "$dpi-dpi-$fonts-dpi-fonts"
    unlit=$(field Image1 | cut -d' ' -f2-)
    lit=$(field Image2 | cut -d' ' -f2-)
    case $dpi:$unlit in
    120:"52x54 at 295,30") ;;
    *:"52x54 at 295,30") fail "$where the layout is not scaled" ;;
    *:"52x54 at "*) [ "$lit" = "$unlit" ] || fail "$where the bulbs part: '$unlit' and '$lit'" ;;
    *) fail "$where the unlit bulb is '$unlit'" ;;
    esac
    problems=$(layout_fits "$dpi")
    [ -z "$problems" ] || fail "$where: $problems"
    labels_whole "$where"
    # At 100 % the task bar and Alt+Tab show the window's large icon at
    # 32 x 32: it must be the 32-bit image, with its own transparency, not
    # the 16-colour one of the same size; the title bar's small one the
    # 16-pixel image.
    if [ "$round" = 96:96 ]; then
        probe icons "$("$WINE" winepath -w "$program" | tr -d '\r')" >"$work/icons"
        got=$(sed -n 's/^\(LargeIcon\|SmallIcon\)=//p' "$work/icons" | tr '\n' '|')
        [ "$got" = "32x32 alpha|16x16 alpha|" ] ||
            fail "the window's icons (large, small) are '$got': $(tr '\n' ' ' <"$work/icons")"
    fi
    echo "$where: outer size $(field Outer), client area $(field Client), bulb $unlit, status line $(field StatusBar1Place), labels $(field Label1Place | cut -d' ' -f1) $(field Label2Place | cut -d' ' -f1) $(field Label3Place | cut -d' ' -f1)"
    close_window
    lamp=""
done

echo "PASS: udplamp.exe under Wine showed all $checked datagrams of the table and a long message from its start, reported the taken port, scaled to 96, 144 and 192 dpi with everything inside the window, every label's caption whole at 96 to 192 dpi with either font set, closed with exit code 0"
