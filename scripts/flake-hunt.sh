#!/bin/sh
# SPDX-License-Identifier: MIT
# Hunts flaky tests: runs the X, Wayland and Wine tiers (ctest -L window and
# -L wayland in build/, -L wine in the Windows build) a number of times, one
# test at a time, with
# every core kept busy by loops (one a core, and three more) as on a machine
# shared with other builds. Prints each test's passes and, for each that
# failed, its first failure's output. A tool to run by hand after a change,
# not a step of scripts/test.sh; it measures and asserts nothing about time.
# Runs what is built: scripts/build.sh (and scripts/build-win32.sh) first.
# Needs what the tiers need (root, Xvfb, weston, Wine).
# Usage: scripts/flake-hunt.sh [rounds (10)] [test-name regex (all)]
# Each run's output is kept in build/flake-hunt/ until the next hunt.
set -eu
cd "$(dirname "$0")/.."
rounds=${1:-10}
only=${2:-.}
case $rounds in
'' | *[!0-9]* | 0) echo "usage: $0 [rounds] [test-name regex]" >&2; exit 2 ;;
esac
[ -f build/CTestTestfile.cmake ] || { echo "flake-hunt: no tests in build/: run scripts/build.sh first" >&2; exit 1; }
# The Windows build scripts/test.sh tests: the 32-bit one where 32-bit Wine runs.
windows=build-win32
/usr/lib/wine/wine --version >/dev/null 2>&1 || windows=build-win64
tiers="build:window|wayland"
if [ -f "$windows/CTestTestfile.cmake" ]; then
    tiers="$tiers $windows:wine"
else
    echo "flake-hunt: no $windows/ (scripts/build-win32.sh makes it): the Wine tier is left out"
fi

logs=build/flake-hunt
rm -rf "$logs"
mkdir -p "$logs"
: >"$logs/tests"
for tier in $tiers; do
    folder=${tier%%:*} label=${tier#*:}
    (cd "$folder" && ctest -N -L "$label" -R "$only") | sed -n 's/^ *Test *#[0-9]*: *//p' | while read -r name; do
        echo "$folder $name" >>"$logs/tests"
    done
done
[ -s "$logs/tests" ] || { echo "flake-hunt: no test matches '$only'" >&2; exit 1; }

loops=""
# shellcheck disable=SC2317 # run by the traps below
stop_loops() {
    # shellcheck disable=SC2086 # one process id a word
    [ -z "$loops" ] || kill $loops 2>/dev/null || true
}
trap stop_loops EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq $(($(nproc) + 3))); do
    sh -c 'while :; do :; done' &
    loops="$loops $!"
done
echo "flake-hunt: $rounds rounds of $(wc -l <"$logs/tests") tests beside $(($(nproc) + 3)) busy loops"

round=1
while [ "$round" -le "$rounds" ]; do
    while read -r folder name; do
        log=$logs/$(echo "$folder-$name" | tr '/' '_').$round.log
        # Its input kept from the list being read.
        if (cd "$folder" && ctest -R "^$name\$" --output-on-failure --timeout 900) </dev/null >"$log" 2>&1; then
            echo pass >"$log.result"
        else
            echo fail >"$log.result"
            echo "round $round: $name ($folder) failed"
        fi
    done <"$logs/tests"
    echo "flake-hunt: round $round of $rounds done"
    round=$((round + 1))
done
stop_loops
loops=""

echo
echo "Passes of $rounds rounds, beside $(($(nproc) + 3)) busy loops:"
failed=""
while read -r folder name; do
    base=$logs/$(echo "$folder-$name" | tr '/' '_')
    passes=$(cat "$base".*.log.result | grep -c '^pass$' || true)
    printf '  %-28s %-12s %s/%s\n' "$name" "$folder" "$passes" "$rounds"
    [ "$passes" -eq "$rounds" ] || failed="$failed $base"
done <"$logs/tests"
for base in $failed; do
    for round in $(seq "$rounds"); do
        grep -q '^fail$' "$base.$round.log.result" || continue
        echo
        echo "First failure of ${base#"$logs"/}, in round $round ($base.$round.log):"
        cat "$base.$round.log"
        break
    done
done
[ -z "$failed" ]
