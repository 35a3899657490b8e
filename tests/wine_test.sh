#!/bin/sh
# udplamp.exe as a person uses it on Windows, here under Wine in an X server
# with a window manager: datagrams sent from Linux, the window's texts read
# back through the window system by window_texts.exe, what a screen reader
# learns through Active Accessibility asked by accessible_names.exe, the error
# box for a taken port, and the close through the window manager. Runs in a
# network namespace of its own, so UDP 4000 is free.
# Usage: wine_test.sh udplamp.exe window_texts.exe accessible_names.exe wine-prefix [screenshot-dir]
set -eu

program=$1
probe=$2
reader=$3
# The loader and prefix kind follow the build (see tests/win32/CMakeLists.txt).
WINE=${WINE:-wine}
export WINEPREFIX=$4 WINEARCH=${WINEARCH:-win32} WINEDEBUG=-all
shots=${5:-}
caption="Kyt VCL ZUD Arozadi Dididudi - Dozo"
title="udplamp" # the error box's caption: the program file's name
work=$(mktemp -d)
xvfb="" wm="" lamp="" holder="" listener=""
finish() {
    status=$?
    if [ $status -ne 0 ]; then
        echo "(exit status $status; the last lines of the logs follow)"
        tail -n 20 "$work"/*.log 2>/dev/null || true
    fi
    kill $lamp $holder $listener 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    kill $wm $xvfb 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
. "$(dirname "$0")/x_session.sh"

# A prefix of its own, made once; no prompt for Wine's .NET or browser.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
    wineserver -w || true
fi
# The design resolution, so that the window opens as laid out.
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >"$work/reg.log" 2>&1 ||
    fail "could not set Wine's resolution: $(cat "$work/reg.log")"
# Wine's desktop process keeps the display it started with: start afresh on ours.
wineserver -k 2>/dev/null || true
wineserver -w || true

start_x_session

probe() { "$WINE" "$probe" "$@" </dev/null | tr -d '\r'; }
field() { sed -n "s/^$1=//p" "$work/texts"; }
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# A datagram from the given local address to 127.0.0.1:4000; the payload is a
# Perl expression, so that it may hold any bytes.
send_datagram() { # payload sender
    perl -MSocket -e 'socket(my $s, PF_INET, SOCK_DGRAM, 0) or die "socket: $!";
        bind($s, sockaddr_in(0, inet_aton($ARGV[1]))) or die "bind: $!";
        defined send($s, eval($ARGV[0]), 0, sockaddr_in(4000, inet_aton("127.0.0.1"))) or die "send: $!"' "$1" "$2"
}
# A Perl expression's bytes as window_texts.exe writes them.
escaped() { perl -e 'print map { $_ >= 32 && $_ < 127 && $_ != 92 ? chr : sprintf "\\x%02X", $_ } unpack "C*", eval $ARGV[0]' "$1"; }

"$WINE" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
probe form TForm1 >"$work/texts"
[ "$(field Edit1)" = "4000" ] || fail "port field: '$(field Edit1)'"
[ "$(field Image1)" = "visible 52x54 at 295,30" ] || fail "unlit bulb: '$(field Image1)'"
[ "$(field Image2)" = "hidden 52x54 at 295,30" ] || fail "lit bulb: '$(field Image2)'"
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
for _ in $(seq 100); do
    grep -q ready "$work/events" && break
    sleep 0.1
done
grep -q ready "$work/events" || fail "accessible_names.exe could not listen: $(cat "$work/events")"
send_datagram '"on"' 127.0.0.1
sleep 1
send_datagram '"off"' 127.0.0.1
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

# Row by row, as the bulb's state carries from one to the next: the datagram,
# its sender, then the message field, the count and the bulb it must leave.
# Neighbouring rows differ in message or count, so that each row's result is
# told from the one before.
failures=0
while IFS='|' read -r payload sender message count bulb; do
    send_datagram "$payload" "$sender"
    want_message=$(escaped "$message")
    for _ in $(seq 20); do
        probe form TForm1 >"$work/texts"
        [ "$(field StatusBar1)" = "$count bytes received!" ] && [ "$(field Edit2)" = "$want_message" ] && break
        sleep 0.1
    done
    lit=unlit
    [ "$(field Image2 | cut -d' ' -f1)" = visible ] && lit=lit
    got="$(field Edit2)|$(field Edit3)|$(field StatusBar1)|$lit|$(field Image1 | cut -d' ' -f1)"
    want="$want_message|$sender|$count bytes received!|$bulb|$([ "$bulb" = lit ] && echo hidden || echo visible)"
    if [ "$got" != "$want" ]; then
        echo "FAIL: datagram $payload from $sender: got '$got', expected '$want'"
        failures=$((failures + 1))
    fi
done <<'ROWS'
"hello"|127.0.0.1|"hello"|5|unlit
"on"|127.0.0.1|"on"|2|lit
"hello"|127.0.0.2|"hello"|5|lit
"on"|127.0.0.1|"on"|2|lit
""|127.0.0.1|""|0|lit
"Off "|127.0.0.1|"Off "|4|lit
"off"|127.0.0.1|"off"|3|unlit
"On"|127.0.0.1|"On"|2|lit
"Off"|127.0.0.1|"Off"|3|unlit
"ON"|127.0.0.1|"ON"|2|lit
"OFF"|127.0.0.1|"OFF"|3|unlit
"oN"|127.0.0.1|"oN"|2|unlit
"on\n"|127.0.0.1|"on\n"|3|unlit
" on"|127.0.0.1|" on"|3|unlit
""|127.0.0.1|""|0|unlit
"on\0junk"|127.0.0.1|"on"|7|lit
"\0on"|127.0.0.1|""|3|lit
"x" x 256|127.0.0.1|"x" x 256|256|lit
"y" x 300|127.0.0.1|"y" x 256|256|lit
"z" x 65507|127.0.0.1|"z" x 256|256|lit
"\x80\xE9\xFF"|127.0.0.1|"\x80\xE9\xFF"|3|lit
"OFF"|127.0.0.1|"OFF"|3|unlit
ROWS
shot datagrams
[ $failures -eq 0 ] || fail "$failures datagrams shown wrongly"

close_window
lamp=""

# Another program holds UDP 4000: the error box names Windows Sockets' code,
# and once it is answered the window opens all the same.
perl -MSocket -e 'socket(my $s, PF_INET, SOCK_DGRAM, 0) or die; bind($s, sockaddr_in(4000, INADDR_ANY)) or die "bind: $!"; sleep 120' &
holder=$!
sleep 0.3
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

# On a 96-dpi screen the layout follows the smaller font, while both bulb
# pictures keep their 52 x 54 pixels and stay on top of each other.
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >"$work/reg.log" 2>&1 ||
    fail "could not set Wine's resolution: $(cat "$work/reg.log")"
"$WINE" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
probe form TForm1 >"$work/texts"
shot 96-dpi
unlit=$(field Image1 | cut -d' ' -f2-)
lit=$(field Image2 | cut -d' ' -f2-)
case $unlit in
"52x54 at 295,30") fail "at 96 dpi the layout is not scaled" ;;
"52x54 at "*) [ "$lit" = "$unlit" ] || fail "at 96 dpi the bulbs part: '$unlit' and '$lit'" ;;
*) fail "at 96 dpi the unlit bulb is '$unlit'" ;;
esac
close_window
lamp=""

echo "PASS: udplamp.exe under Wine showed every datagram, reported the taken port, scaled to 96 dpi, closed with exit code 0"
