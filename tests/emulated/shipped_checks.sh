#!/bin/sh
# SPDX-License-Identifier: MIT
# The shipped 32-bit udplamp.exe and installer under 32-bit Wine, wherever
# that runs: inside the emulated tier's i386 guest, or on a machine that runs
# 32-bit code itself. emulated_test.sh prepares IN on the Linux side: the exe
# as the zip holds it, the installer, the helpers of the 32-bit Windows build
# (window_texts.exe, netsh_recorder.exe), these scripts, and the datagram
# table's cases as files (datagram_table: the list, each payload, and each
# message as window_texts.exe writes it). Datagrams are sent by Perl, which
# any Debian system has.
#
# The exe: every case of the table sent to it and read back through the
# window system (WM_GETTEXT), the last sender, the bulb photographed lit and
# unlit (OUT/lit.xwd, OUT/unlit.xwd, which emulated_test.sh counts on the
# Linux side), and the close with exit code 0. The installer:
# installer_checks.sh, the package test's own checks. Each starts from a copy
# of the Wine prefix in WINE_PREFIX_TEMPLATE, made once beforehand.
# Usage: WINE_PREFIX_TEMPLATE=prefix shipped_checks.sh IN OUT
set -eu

in=$(cd "$1" && pwd)
out=$2
template=${WINE_PREFIX_TEMPLATE:?the Wine prefix to start from}
WINE=${WINE:-wine}
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEARCH="${WINEARCH:-win32}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb="" wm="" lamp="" watcher=""
# shellcheck disable=SC2086 # each is empty when not running
finish() { end_wine_session $? $lamp $watcher; }
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$in/x11/x_session.sh"
# shellcheck source=tests/shared/udp_send.sh
. "$in/shared/udp_send.sh"
# shellcheck source=tests/wine/wine_session.sh
. "$in/wine/wine_session.sh"
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }
cp -a "$template" "$WINEPREFIX"
start_x_session

# What the window shows, as window_texts.exe last wrote it whole: it watches
# the window for the whole run, as starting a Wine process for each look
# takes seconds under emulation.
look() {
    tr -d '\r' <"$work/watch.log" | awk '/^--$/ { last = block; block = ""; next } { block = block $0 "\n" } END { printf "%s", last }' >"$work/texts"
}
# The table's case N, and what the message field shows of it, from the files
# emulated_test.sh made.
send_case() { send_file "$in/cases/$1.payload" "$2"; } # N sender
shown() { cat "$in/cases/$2.$1"; }                      # pictures|carets N
# Under emulation the window answers slowly: longer waits, stretched by the
# wait factor.
await_tries=$((50 * wait_factor)) await_pause=0.2

"$WINE" "$in/udplamp.exe" </dev/null >"$work/udplamp.log" 2>&1 &
lamp=$!
find_window
echo "the window opened after $(elapsed)"
"$WINE" "$in/window_texts.exe" watch TForm1 200 </dev/null >"$work/watch.log" 2>"$work/watch-errors.log" &
watcher=$!
for _ in $(seq $((100 * wait_factor))); do
    look
    [ -n "$(field Edit1)" ] && break
    sleep 0.2
done
[ "$(field Edit1)" = "4000" ] || fail "port field: '$(field Edit1)'"
[ "$(field Image1 | cut -d' ' -f1)" = visible ] || fail "unlit bulb: '$(field Image1)'"
[ "$(field Image2 | cut -d' ' -f1)" = hidden ] || fail "lit bulb: '$(field Image2)'"

# Every case of the table, as the Wine test sends them, then the last sender.
check_datagram_table "$in/cases/list"
echo "the table's $checked cases and the last sender sent and read back after $(elapsed)"
[ $failures -eq 0 ] || fail "$failures datagrams shown wrongly"

# The bulb as the screen shows it, lit and out, for the Linux side to count
# its yellow.
deliver on 127.0.0.1 2
[ "$(bulb_state)" = lit ] || fail "'on' left the bulb out"
xwd -root -silent >"$out/lit.xwd"
deliver off 127.0.0.1 3
[ "$(bulb_state)" = unlit ] || fail "'off' left the bulb lit"
xwd -root -silent >"$out/unlit.xwd"

close_window
lamp=""
kill "$watcher" 2>/dev/null || true
watcher=""
echo "PASS: the shipped udplamp.exe showed all $checked datagrams of the table and the last sender, lit and put out its bulb, and closed with exit code 0 ($(elapsed))"
wineserver -k 2>/dev/null || true
kill "$wm" "$xvfb" 2>/dev/null || true
wm="" xvfb=""
rm -rf "$WINEPREFIX"

# The installer, as the package test checks it, from the same prefix.
sh "$in/package/installer_checks.sh" "$in/setup.exe" "$(cat "$in/version")" "$in/netsh_recorder.exe"
echo "the installer's checks passed after $(elapsed)"
