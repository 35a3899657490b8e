#!/bin/sh
# udplamp.exe as a person uses it on Windows, here under Wine in an X server
# with a window manager: datagrams sent from Linux, the window's texts read
# back through the window system by window_texts.exe, the error box for a
# taken port, and the close through the window manager. Runs in a network
# namespace of its own, so UDP 4000 is free.
# Usage: wine_test.sh udplamp.exe window_texts.exe wine-prefix [screenshot-dir]
set -eu

program=$1
probe=$2
# The loader and prefix kind follow the build (see tests/win32/CMakeLists.txt).
WINE=${WINE:-wine}
export WINEPREFIX=$3 WINEARCH=${WINEARCH:-win32} WINEDEBUG=-all
shots=${4:-}
caption="Kyt VCL ZUD Arozadi Dididudi - Dozo"
title="udplamp" # the error box's caption: the program file's name
work=$(mktemp -d)
xvfb="" wm="" lamp="" holder=""
finish() {
    status=$?
    if [ $status -ne 0 ]; then
        echo "(exit status $status; the last lines of the logs follow)"
        tail -n 20 "$work"/*.log 2>/dev/null || true
    fi
    kill $lamp $holder 2>/dev/null || true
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

# The datagram table's escapes (see tests/datagrams.txt) as bytes, in Perl so
# that a field may hold any byte.
decode='sub decode { my $s = shift; my $out = "";
    while (length $s) {
        if ($s =~ s/^\{(\d+)\*(\\x[0-9A-Fa-f]{2}|\\.|[^\\])\}//) { $out .= decode($2) x $1 }
        elsif ($s =~ s/^\\x([0-9A-Fa-f]{2})//) { $out .= chr hex $1 }
        elsif ($s =~ s/^\\(.)//s) { $out .= { n => "\n", r => "\r", t => "\t", 0 => "\0" }->{$1} // $1 }
        else { $s =~ s/^(.)//s; $out .= $1 } }
    return $out }'
# A datagram from the given local address to 127.0.0.1:4000; the payload is
# written as in the table.
send_datagram() { # payload sender
    perl -MSocket -e "$decode"'; socket(my $s, PF_INET, SOCK_DGRAM, 0) or die "socket: $!";
        bind($s, sockaddr_in(0, inet_aton($ARGV[1]))) or die "bind: $!";
        defined send($s, decode($ARGV[0]), 0, sockaddr_in(4000, inet_aton("127.0.0.1"))) or die "send: $!"' "$1" "$2"
}
# A table text's bytes as window_texts.exe writes them.
escaped() { perl -e "$decode"'; print map { $_ >= 32 && $_ < 127 && $_ != 92 ? chr : sprintf "\\x%02X", $_ } unpack "C*", decode($ARGV[0])' "$1"; }

"$WINE" "$program" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
probe form TForm1 >"$work/texts"
[ "$(field Edit1)" = "4000" ] || fail "port field: '$(field Edit1)'"
[ "$(field Image1)" = "visible 52x54 at 295,30" ] || fail "unlit bulb: '$(field Image1)'"
[ "$(field Image2)" = "hidden 52x54 at 295,30" ] || fail "lit bulb: '$(field Image2)'"
shot start

# Sends a datagram and waits until the window shows its message and count;
# leaves what the window shows in $work/texts.
deliver() { # payload sender message count
    send_datagram "$1" "$2"
    want_message=$(escaped "$3")
    for _ in $(seq 20); do
        probe form TForm1 >"$work/texts"
        [ "$(field StatusBar1)" = "$4 bytes received!" ] && [ "$(field Edit2)" = "$want_message" ] && break
        sleep 0.1
    done
}
bulb_state() { [ "$(field Image2 | cut -d' ' -f1)" = visible ] && echo lit || echo unlit; }

# Every case of the table: the bulb is first put in the case's state before
# (by "ON" or "OFF"), then the case's datagram must leave the message field,
# the count and the bulb as the table says. The bulbs' two pictures always
# show one bulb.
failures=0
checked=0
state=unlit
trim() { printf %s "$1" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//'; }
while IFS='|' read -r name payload before message count after; do
    case $name in "#"* | "") continue ;; esac
    name=$(trim "$name") payload=$(trim "$payload") before=$(trim "$before")
    message=$(trim "$message") count=$(trim "$count") after=$(trim "$after")
    if [ "$before" != "$state" ]; then
        if [ "$before" = lit ]; then deliver ON 127.0.0.1 ON 2; else deliver OFF 127.0.0.1 OFF 3; fi
    fi
    deliver "$payload" 127.0.0.1 "$message" "$count"
    checked=$((checked + 1))
    state=$(bulb_state)
    got="$(field Edit2)|$(field Edit3)|$(field StatusBar1)|$state|$(field Image1 | cut -d' ' -f1)"
    want="$(escaped "$message")|127.0.0.1|$count bytes received!|$after|$([ "$after" = lit ] && echo hidden || echo visible)"
    if [ "$got" != "$want" ]; then
        echo "FAIL: $name: got '$got', expected '$want'"
        failures=$((failures + 1))
    fi
done <"$(dirname "$0")/datagrams.txt"

[ $checked -gt 0 ] || fail "no case read from the datagram table"

# The sender field names the last sender.
deliver "from two" 127.0.0.2 "from two" 8
[ "$(field Edit3)" = "127.0.0.2" ] || { echo "FAIL: sender field: '$(field Edit3)'"; failures=$((failures + 1)); }
shot datagrams
[ $failures -eq 0 ] || fail "$failures datagrams shown wrongly"

# While a loop of Windows' own runs (here the system menu's; a message box's
# and a moving window's are alike), datagrams wait in the socket: none is
# shown until it ends, then all are, in their order, and the window carries
# on. The window answers meanwhile.
deliver OFF 127.0.0.1 OFF 3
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
for _ in $(seq 20); do
    probe form TForm1 >"$work/texts"
    [ "$(field Edit2)" = held ] && break
    sleep 0.1
done
got="$(field Edit2)|$(field Edit3)|$(field StatusBar1)|$(bulb_state)"
[ "$got" = "held|127.0.0.2|4 bytes received!|lit" ] ||
    fail "after the menu's loop the window shows '$got', not both held datagrams in order"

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

echo "PASS: udplamp.exe under Wine showed all $checked datagrams of the table, reported the taken port, scaled to 96 dpi, closed with exit code 0"
