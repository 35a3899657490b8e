#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/package/throwaway_root.sh never changes the host, however it is started: from
# a folder that holds the system's own folders it refuses (and nothing is
# written there), with its namespace variable already set or its caller's
# root mounted shared it leaves the caller's mounts as they were, interrupted
# it leaves no scratch folder or mount behind, nested it still works, over
# another system's root it runs there and leaves that root as it was, and in
# a plain chroot it refuses with the reason. All of it happens in a mount
# namespace of the test's own with scratch folders in memory, and what a faulty script
# would write outside the project's folder goes into a small root whose
# changes stay in memory (tests/package/small_root.sh).
# Usage: throwaway_root_test.sh
set -eu

tests=$(cd "$(dirname "$0")" && pwd -P)
if [ "$(readlink /proc/self/ns/mnt)" = "$(readlink "/proc/$PPID/ns/mnt")" ]; then
    exec unshare --mount --propagation private -- "$0" "$@"
fi
# The project's folder is a real one, beside the test's working folder (the
# throwaway root binds it from the root below); scratch folders go to memory.
work=$(mktemp -d "$(pwd -P)/throwaway_root_test.XXXXXX")
trap 'umount -l "$work/tmp" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/project" "$work/tmp"
mount -t tmpfs test-tmp "$work/tmp"
export TMPDIR="$work/tmp"
cd "$work/project"
throwaway=$tests/throwaway_root.sh

faults=0
fault() {
    echo "FAIL: $*"
    faults=$((faults + 1))
}
# The mount points of this namespace, one a line, in order.
mounts() { awk '{ print $5 }' /proc/self/mountinfo | sort; }

# From a folder that holds /usr, /etc, ...: refused before anything is mounted,
# and the command's write to /var/tmp lands nowhere. Run in a small root that
# is a mount point, where a faulty script's write would stay in memory.
for folder in / /usr /var; do
    # shellcheck disable=SC2016 # expanded by the shell in the small root
    said=$("$tests/small_root.sh" --mounted --bind "$tests" -- sh -c '
        cd "$1" || exit 99
        "$2" sh -c "echo leaked >/var/tmp/throwaway-leak" 2>&1 && echo "ran from $1"
        [ ! -e /var/tmp/throwaway-leak ] || echo "wrote onto the root below"' small-root "$folder" "$throwaway" 2>&1) || true
    case $said in
    *"holds the system's own"*) ;;
    *) fault "started from $folder: expected a refusal naming the system's folders, got: $said" ;;
    esac
    case $said in
    *"wrote onto the root below"* | *"ran from"*) fault "started from $folder, the command ran: $said" ;;
    esac
done

# From a project's folder: the command runs, its folder is the host's own,
# and what it writes elsewhere is gone afterwards.
# shellcheck disable=SC2016 # expanded by the shell in the small root
said=$("$tests/small_root.sh" --mounted --bind "$tests" -- sh -c '
    mkdir -p /srv/project && cd /srv/project || exit 99
    "$1" sh -c "echo kept >kept && echo gone >/var/tmp/throwaway-gone && [ -z \"\$(ls -A /tmp)\" ]" ||
        echo "the command failed"
    [ -e kept ] || echo "the project folder is not the host'"'"'s own"
    [ ! -e /var/tmp/throwaway-gone ] || echo "a write outside the project folder stayed"' small-root "$throwaway" 2>&1) ||
    fault "the small root failed: $said"
[ -z "$said" ] || fault "from a project's folder: $said"

# The caller's root mounted shared (systemd's default), as is this namespace
# from here on: neither a namespace variable set by hand nor a namespace of
# the script's own that is shared with the caller lets its mounts or unmounts
# reach the caller (/dev/pts and /dev/shm, under the bound /dev, were lost).
mount --make-rshared /
mounts >"$work/mounts-before"
# shellcheck disable=SC2016 # expanded by the shell that starts the script
for start in 'THROWAWAY_ROOT_NAMESPACE=1 "$0" true' \
    'THROWAWAY_ROOT_NAMESPACE=$(readlink /proc/self/ns/mnt) "$0" true' \
    'exec unshare --mount --propagation shared -- sh -c "THROWAWAY_ROOT_NAMESPACE=\$(readlink /proc/self/ns/mnt) exec \"\$0\" true" "$0"'; do
    sh -c "$start" "$throwaway" || fault "started as $start: exit status $?"
    for kept in /dev/pts /dev/shm; do
        mountpoint -q "$kept" || fault "started as $start: the caller's $kept was unmounted"
    done
    mounts | cmp -s "$work/mounts-before" - ||
        fault "started as $start: the caller's mounts changed: $(mounts | diff "$work/mounts-before" - | grep '^[<>]' | tr '\n' ' ')"
done

# Nested, as a build in a throwaway root that runs another: both bind the
# same project folder.
"$throwaway" "$throwaway" sh -c 'echo nested >nested' || fault "nested: exit status $?"
[ "$(cat nested 2>/dev/null)" = nested ] || fault "nested: the inner command's file is not in the project folder"

# Interrupted while its command runs (its process group signalled, as a
# terminal's Ctrl+C or a closed terminal does): no scratch folder, no mount.
for signal in INT TERM HUP; do
    rm -f started
    # The signal's default action back, which a background job's INT is not.
    perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die "exec: $!"' -- \
        setsid "$throwaway" sh -c 'touch started && exec sleep 60' &
    running=$!
    for _ in $(seq 100); do
        [ -e started ] && break
        sleep 0.1
    done
    [ -e started ] || fault "$signal: the command did not start"
    kill -s "$signal" -- "-$running"
    status=0
    wait "$running" || status=$?
    [ "$status" -ne 0 ] || fault "$signal: exit status 0 after the interruption"
    left=$(ls -A "$TMPDIR")
    [ -z "$left" ] || fault "$signal: left behind in the scratch folder: $left"
    mounts | cmp -s "$work/mounts-before" - ||
        fault "$signal: mounts left: $(mounts | diff "$work/mounts-before" - | grep '^[<>]' | tr '\n' ' ')"
done

# Over another system's root (as the Debian package is built, over a clean
# root): the command sees that root and not the host's, with the host's name
# resolution and the project's folder, and the folder below stays as it was.
# The root is a shell and its libraries alone.
below=$work/tmp/below
shell=$(readlink -f /bin/sh)
mkdir -p "$below/bin" "$below/etc"
cp "$shell" "$below/bin/sh"
for library in $(ldd "$shell" | grep -o '/[^ ]*'); do
    mkdir -p "$below$(dirname "$library")"
    cp "$library" "$below$library"
done
echo below >"$below/etc/marker"
(cd "$below" && find . | sort) >"$work/below-before"
if [ -e /etc/resolv.conf ]; then resolution=yes; else resolution=no; fi
# shellcheck disable=SC2016 # expanded by the shell over the other root
said=$("$throwaway" --over "$below" sh -c '
    [ -e /etc/marker ] || echo "the root below is not the one given"
    [ ! -e /etc/os-release ] || echo "the host'"'"'s own root shows through"
    if [ -e /etc/resolv.conf ]; then [ "$1" = yes ] || echo "a name resolution the host has not";
    else [ "$1" = no ] || echo "no name resolution, where the host has one"; fi
    echo over >over && echo gone >/etc/gone' over "$resolution" 2>&1) || fault "over a root of its own: exit status $?: $said"
[ -z "$said" ] || fault "over a root of its own: $said"
[ "$(cat over 2>/dev/null)" = over ] || fault "over a root of its own: the command's file is not in the project folder"
(cd "$below" && find . | sort) | cmp -s "$work/below-before" - ||
    fault "over a root of its own: the folder below changed: $( (cd "$below" && find . | sort) | diff "$work/below-before" - | grep '^[<>]' | tr '\n' ' ')"
mkdir "$work/tmp/no-root"
said=$("$throwaway" --over "$work/tmp/no-root" true 2>&1) && fault "over a folder with no shell the command ran"
case $said in
*"no system's root"*) ;;
*) fault "over a folder with no shell: expected a refusal naming it, got: $said" ;;
esac

# A plain chroot, whose root is no mount point: the mounts could not be kept
# from its host, so the script refuses and says why.
# shellcheck disable=SC2016 # expanded by the shell in the small root
said=$("$tests/small_root.sh" --bind "$tests" -- sh -c 'cd /home && "$1" true' small-root "$throwaway" 2>&1) &&
    fault "in a plain chroot the command ran"
case $said in
*"no mount point here"*) ;;
*) fault "in a plain chroot: expected a refusal naming the root, got: $said" ;;
esac

[ "$faults" -eq 0 ] || exit 1
echo "PASS: refused / /usr /var and wrote nothing there; ran from a project folder and kept only its files; left the caller's shared mounts alone with the variable set by hand or a shared namespace; worked nested; ran over another root, which stayed as it was; cleaned up on INT, TERM and HUP; refused a plain chroot with the reason"
