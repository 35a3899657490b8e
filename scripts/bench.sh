#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs the benchmark: the bare recvmmsg
# receiver beside udplamp's real receive path (offscreen and in a real window
# under Xvfb), all on the loopback of a private network namespace, so the
# host's port 4000 and network are never touched. Prints a table; takes a few
# minutes. "scripts/bench.sh --quick" runs the small datagrams only,
# "scripts/bench.sh --startup" start-up only. "--compare REV" (REV: a commit,
# main by default) builds udplamp as it was at REV into build-before/ and runs
# it in the same rounds, for a before and an after in one run.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh >/dev/null
if [ "${1:-}" = --compare ]; then
    before=${2:-main}
    shift
    [ $# -gt 0 ] && shift
    rm -rf build-before/source
    mkdir -p build-before
    git worktree prune
    git worktree add --force --detach build-before/source "$before" >/dev/null
    cmake -S build-before/source -B build-before/build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-before/build --target lamp_receiver --parallel "$(nproc)" >/dev/null
    git worktree remove --force build-before/source
    set -- --before "$PWD/build-before/build/bench" "$@"
fi
# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare --net -- sh -c '
    set -eu
    ip link set lo up
    work=$(mktemp -d)
    . tests/x11/x_session.sh
    start_x_session --no-wm
    trap "kill $xvfb 2>/dev/null || true; rm -rf \"$work\"" EXIT
    export XDG_RUNTIME_DIR="$work"
    build/bench/udplamp_bench "$@"
' bench "$@"
