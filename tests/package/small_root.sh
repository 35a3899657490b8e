#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command as root chrooted into a small root made from this machine's,
# in a mount namespace of its own, so that the tests see how scripts behave
# where Debian builds run, and what a faulty one would write lands in memory,
# never on the host.
#   plain (the default): a folder, not a mount point, as a packaging chroot
#     has it: the host's /usr, /etc and /var/cache read-only, writable /var and /home
#     folders in memory, /proc, /dev and /sys as in such a chroot.
#   --mounted: an overlay over the host's root whose changes stay in memory,
#     a mount point of its own, as a machine's root is.
# Each --bind folder is the host's own, at the same path and writable.
# Usage: small_root.sh [--mounted] [--bind folder]... -- command [argument...]
set -eu

if [ "$(readlink /proc/self/ns/mnt)" = "$(readlink "/proc/$PPID/ns/mnt")" ]; then
    # Every mount below is private to the new namespace: none reaches the host.
    exec unshare --mount --propagation private -- "$0" "$@"
fi

mounted="" binds=""
while [ $# -gt 0 ]; do
    case $1 in
    --mounted) mounted=yes ;;
    --bind) binds="$binds $(realpath "$2")"; shift ;;
    --) shift; break ;;
    *) echo "small_root.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

base=$(mktemp -d)
mount -t tmpfs small-root "$base"
if [ -n "$mounted" ]; then
    mkdir "$base/changes" "$base/work" "$base/root"
    root=$base/root
    mount -t overlay small-root -o "lowerdir=/,upperdir=$base/changes,workdir=$base/work" "$root"
else
    root=$base/chroot
    mkdir -p "$root/usr" "$root/etc" "$root/proc" "$root/dev" "$root/sys" "$root/tmp" "$root/run" \
        "$root/var/tmp" "$root/var/lib/xkb" "$root/var/cache" "$root/home" "$root/root"
    for system in usr etc var/cache; do
        mount --bind "/$system" "$root/$system"
        mount -o remount,bind,ro "$root/$system"
    done
    # Merged /usr: the top-level links into it, as the host has them.
    for link in bin sbin lib lib32 lib64 libx32; do
        if [ -L "/$link" ]; then
            ln -s "$(readlink "/$link")" "$root/$link"
        elif [ -d "/$link" ]; then
            mkdir "$root/$link"
            mount --bind "/$link" "$root/$link"
            mount -o remount,bind,ro "$root/$link"
        fi
    done
fi
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount -t tmpfs tmp "$root/tmp"
mount -t tmpfs run "$root/run"
for folder in $binds; do
    mkdir -p "$root$folder"
    mount --bind "$folder" "$root$folder"
done

status=0
# shellcheck disable=SC2016 # expanded by the shell in the small root
chroot "$root" sh -c 'cd / && exec "$@"' small-root "$@" || status=$?
umount -R -l "$base"
rmdir "$base"
exit $status
