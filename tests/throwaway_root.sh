#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command as root in a throwaway copy of this machine: an overlay over
# the root file system whose changes are kept in memory, in a mount namespace
# of its own, so that what the command installs, removes or writes outside
# the current directory's tree is gone when it ends and nobody else ever sees
# it. The current directory's tree is the host's own, bound in at the same
# path (so that paths into it stay valid); /dev, /proc and /sys are the
# host's, /run and /tmp empty. Needs root (mount namespaces, overlayfs).
# Usage: throwaway_root.sh command [argument...]
set -eu

if [ -z "${THROWAWAY_ROOT_NAMESPACE:-}" ]; then
    # Every mount below is private to the new namespace: none reaches the host.
    exec env THROWAWAY_ROOT_NAMESPACE=1 unshare --mount --propagation private -- "$0" "$@"
fi
unset THROWAWAY_ROOT_NAMESPACE

top=$(pwd)
scratch=$(mktemp -d)
mount -t tmpfs throwaway "$scratch"
mkdir "$scratch/changes" "$scratch/work" "$scratch/root"
root=$scratch/root
mount -t overlay throwaway -o "lowerdir=/,upperdir=$scratch/changes,workdir=$scratch/work" "$root"
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount -t tmpfs run "$root/run"
mount -t tmpfs tmp "$root/tmp"
mount --bind "$top" "$root$top"

status=0
# shellcheck disable=SC2016 # expanded by the shell in the throwaway root
chroot "$root" sh -c 'cd "$1" && shift && exec "$@"' throwaway "$top" "$@" || status=$?
umount -R "$scratch"
rmdir "$scratch"
exit $status
