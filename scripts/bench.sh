#!/bin/sh
# SPDX-License-Identifier: MIT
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
# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare --net -- sh -c '
    set -eu
    ip link set lo up
    work=$(mktemp -d)
    . tests/x_session.sh
    start_x_session --no-wm
    trap "kill $xvfb 2>/dev/null || true; rm -rf \"$work\"" EXIT
    export XDG_RUNTIME_DIR="$work"
    build/bench/udplamp_bench "$@"
' bench "$@"
