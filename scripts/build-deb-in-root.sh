#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package of the tree in FOLDER with dpkg-buildpackage, after
# apt-get build-dep has installed its Build-Depends (and not their
# recommendations). scripts/package.sh runs it as root in a throwaway root
# over the clean root of scripts/make-build-root.sh, which has nothing but
# build-essential: a build dependency missing from debian/control fails the
# build here. apt keeps its lists and the packages it fetches in CACHE
# (lists/ and debs/) for the next build; the rest of what it installs goes
# with the throwaway root.
# Usage: build-deb-in-root.sh CACHE FOLDER
set -eu
[ $# -eq 2 ] || { echo "usage: $0 CACHE FOLDER" >&2; exit 2; }
cache=$1
tree=$2
mkdir -p "$cache/lists/partial" "$cache/debs/partial"
# The cache belongs to root; apt's own download user could not write there.
cat >/etc/apt/apt.conf.d/90build-cache <<EOF
Dir::State::Lists "$cache/lists";
Dir::Cache::Archives "$cache/debs";
APT::Sandbox::User "root";
EOF
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 "$@"; }
apt_get update
apt_get build-dep -y --no-install-recommends "$tree"
cd "$tree"
dpkg-buildpackage -us -uc -J2
