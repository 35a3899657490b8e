#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds both sides, and runs the Windows build's
# benchmark under Wine: the bare Winsock receiver beside udplamp.exe's real
# receive path in a real window, fed from Linux, all on the loopback of a
# private network namespace with an Xvfb, a window manager and a Wine prefix
# of its own (wine-bench/ in the Windows build's folder). First the paced
# rounds of mixed sizes (2,000, 10,000 and 40,000 a second for 5 s each): one
# line per round with what the bare loop and udplamp.exe kept, their ratio,
# the window's slowest answer and whether the target held, a round where the
# bare loop itself lost 1 % or more marked as saying nothing of udplamp; then
# the tables of both mixes. Prints the load average; takes about half an hour.
# "--quick" runs one paced round of mixed sizes only; "--compare DIR" runs the
# udplamp of another build's bench/win32 folder in the same rounds (a copy
# kept from before a change), for a before and after in one run. After the
# table, a second pass under a tracing wineserver (-d1) counts the server
# calls each receiver makes per datagram; "--calls" runs that pass alone.
#
# Where the kernel runs no 32-bit programs (so no 32-bit Wine), the same
# sources are built for 64-bit Windows into build-win64/ and run under 64-bit
# Wine; the table's first line says which.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh >/dev/null
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    arch=i686 out=build-win32 loader=/usr/lib/wine/wine winearch=win32
else
    arch=x86_64 out=build-win64 loader=/usr/lib/wine/wine64 winearch=win64
fi
scripts/build-win32.sh "$arch" >/dev/null
export WINEPREFIX="$PWD/$out/wine-bench" WINEARCH="$winearch" WINELOADER="$loader" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$loader" wineboot.exe -i >/dev/null 2>&1
    wineserver -w || true
fi
echo "Windows build: $arch, under $("$loader" --version)"
# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare --net -- sh -c '
    set -eu
    ip link set lo up
    work=$(mktemp -d)
    . tests/x11/x_session.sh
    start_x_session
    # One wineserver for the whole run, so that each receiver starts alike.
    wineserver -k 2>/dev/null || true
    trap "wineserver -k 2>/dev/null || true; kill $wm $xvfb 2>/dev/null || true; rm -rf \"$work\"" EXIT
    calls_only=false
    for argument in "$@"; do
        shift
        if [ "$argument" = --calls ]; then calls_only=true; else set -- "$@" "$argument"; fi
    done
    if ! $calls_only; then
        wineserver -p
        build/bench/wine_bench "$WINELOADER" "$0/bench/win32" "$@"
        wineserver -k
        wineserver -w 2>/dev/null || true
    fi
    # The same receivers again, every request to the wineserver written down.
    wineserver -f -p -d1 2>"$work/server.log" &
    sleep 1
    build/bench/wine_bench "$WINELOADER" "$0/bench/win32" "$@" --server-calls "$work/server.log"
' "$PWD/$out" "$@"
