#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package as a user meets it: installed with apt from a clean
# start, the installed program's window opened and closed, and everything
# taken away again by apt-get remove. It installs and removes packages, so
# tests/package/package_test.sh runs it in a throwaway root (tests/package/throwaway_root.sh),
# never on the host itself.
# Usage: package_apt_checks.sh udplamp_<version>-<revision>_<arch>.deb
set -eu

deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# apt waits for another apt or dpkg that holds the lock, as on a machine
# still installing things.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
# In a network namespace of its own, so that UDP 4000 is free.
isolated() { unshare --net -- sh -c 'ip link set lo up && exec "$@"' isolated "$@"; }

if dpkg-query -W -f='${Status}' udplamp 2>/dev/null | grep -q installed; then
    apt_get remove -y udplamp >"$work/apt.log" 2>&1 || fail "could not remove an earlier udplamp: $(cat "$work/apt.log")"
fi
apt_get install -y --no-install-recommends "./$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install ./$deb: $(cat "$work/apt.log")"
[ "$(command -v udplamp)" = /usr/bin/udplamp ] || fail "udplamp is not on the PATH as /usr/bin/udplamp"
dpkg -L udplamp >"$work/owned"
isolated tests/package/open_close_checks.sh /usr/bin/udplamp

# apt-get remove takes every file of the package away (it has no
# configuration files to keep), and dpkg forgets the package.
apt_get remove -y udplamp >"$work/apt.log" 2>&1 || fail "apt-get remove udplamp: $(cat "$work/apt.log")"
while read -r path; do
    [ -d "$path" ] && [ ! -L "$path" ] && continue
    if [ -e "$path" ] || [ -L "$path" ]; then
        fail "apt-get remove left $path"
    fi
done <"$work/owned"
[ ! -e /usr/share/doc/udplamp ] || fail "apt-get remove left /usr/share/doc/udplamp"
status=$(dpkg-query -W -f='${db:Status-Abbrev}' udplamp 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "un " ] || fail "after apt-get remove dpkg has udplamp as '$status'"
echo "PASS: $deb installs, opens its window, closes and goes away with apt"
