#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package's own tests as Debian's test runner runs them:
# autopkgtest, with its null runner (on this same root), installs the
# packages of the .changes with their tests' dependencies and runs the tests
# of debian/tests/ named (the window test alone by default). It installs
# packages, so tests/package/package_test.sh runs it in a throwaway root
# (tests/package/throwaway_root.sh), never on the host itself.
# Usage: package_autopkgtest.sh udplamp_<version>-<revision>_<arch>.changes [test...]
set -eu

changes=$(realpath "$1")
shift
[ $# -gt 0 ] || set -- window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# apt waits for another apt or dpkg that holds the lock, as on a machine
# still installing things.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

apt_get install -y --no-install-recommends autopkgtest >"$work/autopkgtest-install.log" 2>&1 ||
    fail "apt-get install autopkgtest: $(tail -n 20 "$work/autopkgtest-install.log")"
names=""
for name in "$@"; do
    names="$names --test-name=$name"
done
# shellcheck disable=SC2086 # one word per option
autopkgtest --output-dir "$work/autopkgtest" $names "$changes" -- null >"$work/autopkgtest.log" 2>&1 ||
    fail "autopkgtest: $(tail -n 60 "$work/autopkgtest.log")"
sed -n '/^@@@@* summary/,$p' "$work/autopkgtest.log"
echo "PASS: the autopkgtests of $(basename "$changes") ($*) pass"
