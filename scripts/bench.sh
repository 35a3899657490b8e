#!/bin/sh
# Installs what is missing, builds, and runs the benchmark: the bare recvmmsg
# receiver beside udplamp's real receive path (offscreen and in a real window
# under Xvfb), all on the loopback of a private network namespace, so the
# host's port 4000 and network are never touched. Prints a table; takes a few
# minutes. "scripts/bench.sh --quick" runs the small datagrams only,
# "scripts/bench.sh --startup" start-up only.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh >/dev/null
exec unshare --net -- sh -c '
    set -eu
    ip link set lo up
    display=":$((100 + $$ % 800))"
    Xvfb "$display" -screen 0 800x600x24 -dpi 120 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap "kill $xvfb 2>/dev/null || true" EXIT
    export DISPLAY="$display"
    export XDG_RUNTIME_DIR="$(mktemp -d)"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    build/bench/udplamp_bench "$@"
' bench "$@"
