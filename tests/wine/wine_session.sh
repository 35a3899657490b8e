# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# shellcheck disable=SC2034,SC2154 # the variables it shares with the caller
# What the tests that drive udplamp.exe under Wine share: the Wine tier's and
# the emulated tier's; sourced by them after x_session.sh and udp_send.sh
# (whose send_text and send_file send every datagram). The caller sets
# $work, $WINE and WINEPREFIX first (and $probe, window_texts.exe, where it
# uses probe), and starts the program as $lamp.

# The end of a run, for the caller's EXIT trap: on a failure the last lines
# of the logs; then the given processes, Wine's server, the window manager
# and the X server stopped, and $work removed.
end_wine_session() { # status [process...]
    status=$1
    shift
    if [ "$status" -ne 0 ]; then
        echo "(exit status $status; the last lines of the logs follow)"
        tail -n 20 "$work"/*.log 2>/dev/null || true
    fi
    kill "$@" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    # shellcheck disable=SC2086 # each is empty when not running
    kill $wm $xvfb 2>/dev/null || true
    rm -rf "$work"
}

# A prefix of its own, made once; no prompt for Wine's .NET or browser.
make_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
        wineserver -w || true
    fi
}

# Wine's desktop process, and a server left from an earlier run, keep the
# display they started with: stopped, so that the next start is on ours.
stop_wineserver() {
    wineserver -k 2>/dev/null || true
    wineserver -w || true
}

# The screen's resolution (the desktop's LogPixels), by default the design
# one, so that the window opens as laid out; and, where given, the font set's,
# which a Windows set to a resolution has too: read back, so that a step that
# set nothing fails.
wine_font_set='HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'
set_wine_resolution() { # [desktop-dpi [font-set-dpi]]
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${1:-120}" /f >"$work/reg.log" 2>&1 ||
        fail "could not set Wine's resolution: $(cat "$work/reg.log")"
    [ $# -ge 2 ] || return 0
    "$WINE" reg add "$wine_font_set" /v LogPixels /t REG_DWORD /d "$2" /f >"$work/reg.log" 2>&1 ||
        fail "could not set Wine's font set: $(cat "$work/reg.log")"
    "$WINE" reg query "$wine_font_set" /v LogPixels 2>/dev/null | tr -d '\r' | grep -qi "LogPixels.*REG_DWORD.*0x$(printf %x "$2")\$" ||
        fail "the font set's LogPixels does not read back as $2"
}

# window_texts.exe ($probe) asked once; a field of what it last wrote to
# $work/texts.
probe() { "$WINE" "$probe" "$@" </dev/null | tr -d '\r'; }
field() { sed -n "s/^$1=//p" "$work/texts"; }

# Whether the message field shows a message, in either of the forms
# window_texts.exe writes (control pictures, or caret notation where the
# font lacks them).
shows() { # pictures carets
    [ "$(field Edit2)" = "$1" ] || [ "$(field Edit2)" = "$2" ]
}
# Waits until the window shows a message and count, looking $await_tries
# times (60 unless set) $await_pause seconds apart (0.1 unless set); leaves
# what the window shows in $work/texts. The caller's look writes it there.
await() { # count pictures carets
    for _ in $(seq "${await_tries:-60}"); do
        look
        [ "$(field StatusBar1)" = "$1 bytes received!" ] && shows "$2" "$3" && break
        sleep "${await_pause:-0.1}"
    done
}
# Sends a text and waits until the window shows it: printable ASCII with no
# backslash, written by window_texts.exe as it is.
deliver() { # text sender count
    send_text "$1" "$2"
    await "$3" "$1" "$1"
}
bulb_state() { [ "$(field Image2 | cut -d' ' -f1)" = visible ] && echo lit || echo unlit; }

# Every case of the datagram table, its list (one "before|count|after|name"
# a case) in the given file: the bulb is first put in the case's state before
# (by "ON" or "OFF"), then the case's datagram must leave the message field,
# the count and the bulb as the table says; the bulbs' two pictures always
# show one bulb. Then a datagram from another sender, which the sender field
# must name. Counts the cases in $checked and those shown wrongly in
# $failures. The caller sends case N with send_case (N sender), and says
# with shown (pictures|carets N) what the message field shows of case N.
check_datagram_table() { # list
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
    done <"$1"
    [ $checked -gt 0 ] || fail "no case read from the datagram table"

    # The sender field names the last sender.
    deliver "from two" 127.0.0.2 8
    [ "$(field Edit3)" = "127.0.0.2" ] || { echo "FAIL: sender field: '$(field Edit3)'"; failures=$((failures + 1)); }
}
