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

[ -r /proc/self/ns/mnt ] || { echo "small_root.sh: no /proc: cannot tell one mount namespace from another" >&2; exit 1; }
# Inside is where the variable names this very mount namespace and the
# caller's is another: a caller whose parent sits in another namespace, or a
# variable set by hand, never counts.
here=$(readlink /proc/self/ns/mnt)
caller=$(readlink "/proc/$PPID/ns/mnt" 2>/dev/null || true)
if [ "${SMALL_ROOT_NAMESPACE:-}" != "$here" ] || [ "$here" = "$caller" ]; then
    # shellcheck disable=SC2016 # expanded by the shell in the new namespace
    exec unshare --mount --propagation unchanged -- \
        sh -c 'SMALL_ROOT_NAMESPACE=$(readlink /proc/self/ns/mnt) exec "$0" "$@"' "$0" "$@"
fi
unset SMALL_ROOT_NAMESPACE
# Every mount from here on is a slave: the caller's mounts reach it, but
# nothing mounted or unmounted here reaches the caller, even where its root
# is mounted shared (systemd's default).
mount --make-rslave / 2>/dev/null || {
    echo "small_root.sh: / is no mount point here (a plain chroot?): the small root's mounts could reach the host" >&2
    exit 1
}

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
# shellcheck disable=SC2317 # run by the traps below
cleanup() {
    # Detached even while a command interrupted with it still holds it.
    umount -R -l "$base" 2>/dev/null || true
    rmdir "$base"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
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
        mount --make-slave "$root/$system"
        mount -o remount,bind,ro "$root/$system"
    done
    # Merged /usr: the top-level links into it, as the host has them.
    for link in bin sbin lib lib32 lib64 libx32; do
        if [ -L "/$link" ]; then
            ln -s "$(readlink "/$link")" "$root/$link"
        elif [ -d "/$link" ]; then
            mkdir "$root/$link"
            mount --bind "/$link" "$root/$link"
            mount --make-slave "$root/$link"
            mount -o remount,bind,ro "$root/$link"
        fi
    done
fi
mount -t proc proc "$root/proc"
for shared in /dev /sys; do
    mount --rbind "$shared" "$root$shared"
    mount --make-rslave "$root$shared"
done
mount -t tmpfs tmp "$root/tmp"
mount -t tmpfs run "$root/run"
for folder in $binds; do
    mkdir -p "$root$folder"
    mount --bind "$folder" "$root$folder"
    mount --make-slave "$root$folder"
done

status=0
# A TMPDIR of the caller's that the small root's empty /tmp hides is none
# inside: the command's scratch folders go to that /tmp. A home or runtime
# folder it hides (a test's own, under /tmp) is there again, empty, as a
# fresh one is (where the root has a mkdir).
# shellcheck disable=SC2016 # expanded by the shell in the small root
chroot "$root" sh -c '[ -d "${TMPDIR:-/}" ] || unset TMPDIR
    for folder in "${HOME:-/}" "${XDG_RUNTIME_DIR:-/}"; do [ -d "$folder" ] || mkdir -p -m 0700 "$folder" 2>/dev/null || true; done
    cd / && exec "$@"' small-root "$@" || status=$?
exit $status
