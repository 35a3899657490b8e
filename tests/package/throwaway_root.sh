#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command as root in a throwaway copy of this machine: an overlay over
# the root file system whose changes are kept in memory, in a mount namespace
# of its own, so that what the command installs, removes or writes outside
# the current directory's tree is gone when it ends and nobody else ever sees
# it. The current directory's tree is the host's own, bound in at the same
# path (so that paths into it stay valid); /dev, /proc and /sys are the
# host's, /run and /tmp empty. Needs root (mount namespaces, overlayfs) and a
# root that is a mount point (not a plain chroot into a folder).
#   --over FOLDER  the overlay lies over FOLDER, another system's root (a
#                  Debian made by debootstrap), instead of this machine's; it
#                  gets this machine's name resolution, as it shares its
#                  network, and FOLDER itself stays as it was
# Usage: throwaway_root.sh [--over FOLDER] command [argument...]
set -eu

refuse() {
    echo "throwaway_root.sh: $*" >&2
    exit 1
}

below=/
if [ "${1:-}" = --over ]; then
    [ $# -ge 3 ] || refuse "--over needs a folder and a command"
    [ -x "$2/bin/sh" ] || refuse "$2 is no system's root (it has no /bin/sh)"
    below=$(realpath "$2")
    shift 2
    # Passed on to the new namespace below as it came.
    set -- --over "$below" "$@"
fi

# The current directory's tree is the host's own inside: a tree that holds the
# system's own folders would put the host's system back under the command,
# and one inside them (/etc/apt, /var/lib) would leave the command's writes
# there on the host. /tmp, /var/tmp and /usr/local/src are anyone's to work in.
top=$(pwd -P)
for system_folder in /bin /boot /dev /etc /lib /lib32 /lib64 /libx32 /proc /run /sbin /sys /tmp /usr /var; do
    case $system_folder/ in
    "${top%/}"/*) refuse "$top holds the system's own $system_folder: start from a project's folder instead" ;;
    esac
    case $top/ in
    /tmp/* | /var/tmp/?* | /usr/local/src/?*) ;;
    "$system_folder"/*) refuse "$top is inside the system's own $system_folder, where the command's writes would stay on the host: start from a project's folder instead" ;;
    esac
done
[ -r /proc/self/ns/mnt ] || refuse "no /proc: cannot tell one mount namespace from another"

# Inside is where the variable names this very mount namespace and the
# caller's is another: a variable inherited or set by hand, in the caller's
# own namespace, never counts.
here=$(readlink /proc/self/ns/mnt)
caller=$(readlink "/proc/$PPID/ns/mnt" 2>/dev/null || true)
if [ "${THROWAWAY_ROOT_NAMESPACE:-}" != "$here" ] || [ "$here" = "$caller" ]; then
    # shellcheck disable=SC2016 # expanded by the shell in the new namespace
    exec unshare --mount --propagation unchanged -- \
        sh -c 'THROWAWAY_ROOT_NAMESPACE=$(readlink /proc/self/ns/mnt) exec "$0" "$@"' "$0" "$@"
fi
unset THROWAWAY_ROOT_NAMESPACE
[ "${1:-}" != --over ] || shift 2

# Every mount from here on is a slave: the caller's mounts reach it, but
# nothing mounted or unmounted here reaches the caller, even where its root
# is mounted shared (systemd's default).
mount --make-rslave / 2>/dev/null ||
    refuse "/ is no mount point here (a plain chroot?): the throwaway root's mounts could reach the host"

scratch=$(mktemp -d)
# shellcheck disable=SC2317 # run by the traps below
cleanup() {
    # Detached even while a command interrupted with it still holds it.
    umount -R -l "$scratch" 2>/dev/null || true
    rmdir "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mount -t tmpfs throwaway "$scratch"
mkdir "$scratch/changes" "$scratch/work" "$scratch/root"
root=$scratch/root
mount -t overlay throwaway -o "lowerdir=$below,upperdir=$scratch/changes,workdir=$scratch/work" "$root"
for shared in /dev /sys; do
    mkdir -p "$root$shared"
    mount --rbind "$shared" "$root$shared"
    mount --make-rslave "$root$shared"
done
mkdir -p "$root/proc" "$root/run" "$root/tmp"
mount -t proc proc "$root/proc"
mount -t tmpfs run "$root/run"
mount -t tmpfs tmp "$root/tmp"
if [ "$below" != / ] && [ -e /etc/resolv.conf ]; then
    mkdir -p "$root/etc"
    rm -f "$root/etc/resolv.conf"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
fi
mkdir -p "$root$top"
mount --bind "$top" "$root$top"
mount --make-slave "$root$top"

status=0
# A TMPDIR of the caller's that the empty /tmp hides (one beside the
# project's folder under /tmp) is none inside: the command's scratch folders
# go to that /tmp. A home or runtime folder it hides (a test's own, under
# /tmp) is there again, empty, as a fresh one is (where the root has a mkdir).
# shellcheck disable=SC2016 # expanded by the shell in the throwaway root
chroot "$root" sh -c '[ -d "${TMPDIR:-/}" ] || unset TMPDIR
    for folder in "${HOME:-/}" "${XDG_RUNTIME_DIR:-/}"; do [ -d "$folder" ] || mkdir -p -m 0700 "$folder" 2>/dev/null || true; done
    cd "$1" && shift && exec "$@"' throwaway "$top" "$@" || status=$?
exit $status
