#!/bin/sh
# SPDX-License-Identifier: MIT
# The source package as Debian's builders meet it, and the Debian package's
# own tests as Debian's test runner runs them. The machine is first taken
# down to build-essential alone (every other package purged); then
# apt-get build-dep installs what debian/control asks for, and
# dpkg-buildpackage builds the source package and the binaries from the .dsc:
# a build dependency missing from debian/control fails the build. Then
# autopkgtest, with its null runner (on this same root), installs the
# packages of the .changes with their tests' dependencies and runs
# debian/tests/. It purges and installs packages, so tests/package_test.sh
# runs it in a throwaway root (tests/throwaway_root.sh), never on the host
# itself.
# Usage: package_source_test.sh udplamp_<version>-<revision>_<arch>.changes
set -eu

changes=$(realpath "$1")
dsc=$(dirname "$changes")/$(sed -n 's/^ [0-9a-f]\{64\} [0-9]* \(udplamp_.*\.dsc\)$/\1/p' "$changes" | head -n1)
[ -f "$dsc" ] || { echo "FAIL: $changes names no .dsc beside it"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# apt waits for another apt or dpkg that holds the lock, as on a machine
# still installing things.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Down to build-essential: every package apt may take away is marked as
# installed for another's sake, and those that none needs are purged.
apt-mark showmanual | xargs -r apt-mark auto >/dev/null
apt-mark manual build-essential >/dev/null
apt_get autoremove --purge -y >"$work/strip.log" 2>&1 || fail "purging all but build-essential: $(tail -n 20 "$work/strip.log")"
for package in cmake qt6-base-dev debhelper pkgconf libxcb1-dev; do
    ! installed "$package" || fail "$package is still installed after purging all but build-essential"
done
echo "down to build-essential: $(dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii') packages installed"

dpkg-source -x "$dsc" "$work/src" >"$work/source.log" 2>&1 || fail "dpkg-source -x: $(cat "$work/source.log")"
(cd "$work/src" && apt_get build-dep -y --no-install-recommends ./) >"$work/build-dep.log" 2>&1 ||
    fail "apt-get build-dep ./: $(tail -n 20 "$work/build-dep.log")"
(cd "$work/src" && dpkg-buildpackage -us -uc -J2) >"$work/build.log" 2>&1 ||
    fail "dpkg-buildpackage in a root with only build-essential and the build dependencies: $(tail -n 40 "$work/build.log")"
echo "built from $(basename "$dsc") with build-essential and what apt-get build-dep installs alone"

apt_get install -y --no-install-recommends autopkgtest >"$work/autopkgtest-install.log" 2>&1 ||
    fail "apt-get install autopkgtest: $(tail -n 20 "$work/autopkgtest-install.log")"
autopkgtest --output-dir "$work/autopkgtest" "$changes" -- null >"$work/autopkgtest.log" 2>&1 ||
    fail "autopkgtest: $(tail -n 60 "$work/autopkgtest.log")"
sed -n '/^@@@@* summary/,$p' "$work/autopkgtest.log"
echo "PASS: $(basename "$dsc") builds with its build dependencies alone, and its autopkgtests pass"
