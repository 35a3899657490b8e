#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the clean root that scripts/package.sh builds the Debian package in: a
# Debian of this machine's own release holding build-essential and nothing
# more (debootstrap's buildd variant), its apt pointed at the same Debian
# archives as this machine's. Only what the package's Build-Depends bring in
# is there for the build, so one missing from debian/control fails it.
#   FOLDER/system  the root, made once and kept (made again when this
#                  machine's release is another); used only from below an
#                  overlay (tests/package/throwaway_root.sh --over), so it stays clean
#   FOLDER/debs    the packages fetched, kept for the builds' apt as well
# Needs root (debootstrap), apt's lists (scripts/install-deps.sh fetches
# them) and Debian's mirror.
# Usage: make-build-root.sh FOLDER
set -eu
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
folder=$(realpath "$1")
system=$folder/system
codename() { sed -n 's/^VERSION_CODENAME=//p' "$1"; }
release=$(codename /etc/os-release)
[ -n "$release" ] || { echo "$0: /etc/os-release names no release" >&2; exit 1; }
if [ -f "$system/etc/os-release" ] && [ "$(codename "$system/etc/os-release")" = "$release" ]; then
    exit 0
fi

# Debian's own archives as this machine's apt knows them (the release, its
# updates and its security archive), whatever else it has been given.
# shellcheck disable=SC2016 # apt's own placeholders
archives=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
    'Origin: Debian' "Architecture: $(dpkg --print-architecture)" | sort -u)
mirror=$(echo "$archives" | awk -v release="$release" '$2 == release { print $1; exit }')
if [ -z "$mirror" ]; then
    echo "$0: apt's lists hold no Debian archive for $release: run scripts/install-deps.sh first" >&2
    exit 1
fi

echo "making a clean $release root for the Debian package's build in $system (once)"
making=$folder/making
rm -rf "$system" "$making"
mkdir -p "$folder/debs/partial"
# debootstrap mounts /proc and /sys in the new root: in a namespace of its
# own, so that the host never sees them.
unshare --mount --propagation private -- \
    debootstrap --variant=buildd --cache-dir="$folder/debs" "$release" "$making" "$mirror" \
    >"$folder/debootstrap.log" 2>&1 || {
    tail -n 30 "$folder/debootstrap.log" >&2
    echo "$0: debootstrap failed: $folder/debootstrap.log" >&2
    exit 1
}
rm -f "$making"/etc/apt/sources.list.d/*
echo "$archives" | sed 's|^|deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] |' \
    >"$making/etc/apt/sources.list"
mv "$making" "$system"
