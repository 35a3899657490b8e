#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/package/throwaway_root.sh never changes the host, however it is
# started: from a folder that holds the system's own folders or lies inside
# them it refuses (and nothing is written there), from a project's folder
# anywhere else (/tmp too) it runs, with its namespace variable already set or
# its caller's root mounted shared it leaves the caller's mounts as they were,
# interrupted it leaves no scratch folder or mount behind, nested it still works, over
# another system's root it runs there and leaves that root as it was, and in
# a plain chroot it refuses with the reason. tests/small_root.sh keeps the
# caller's mounts and cleans up the same way; the emulated guest's init
# refuses to run anywhere but in the guest; tests/shared/own_home.sh keeps a test's
# writes to its home folder out of the caller's. All of it happens in a mount
# namespace of the test's own with scratch folders in memory, and what a faulty script
# would write outside the project's folder goes into a small root whose
# changes stay in memory (tests/package/small_root.sh).
# Usage: throwaway_root_test.sh
set -eu

tests=$(cd "$(dirname "$0")" && pwd -P)
# The other tiers' scripts it checks, beside this tier's folder.
own_home=$(cd "$tests/../shared" && pwd -P)/own_home.sh
guest_folder=$(cd "$tests/../emulated" && pwd -P)
# A namespace of its own always, as the scripts it tests take one: only the
# variable naming this very namespace, set in it for a caller in another,
# says it is here.
if [ "${THROWAWAY_ROOT_TEST_NAMESPACE:-}" != "$(readlink /proc/self/ns/mnt)" ] ||
    [ "$(readlink /proc/self/ns/mnt)" = "$(readlink "/proc/$PPID/ns/mnt" 2>/dev/null || true)" ]; then
    # shellcheck disable=SC2016 # expanded by the shell in the new namespace
    exec unshare --mount --propagation private -- \
        sh -c 'THROWAWAY_ROOT_TEST_NAMESPACE=$(readlink /proc/self/ns/mnt) exec "$0" "$@"' "$0" "$@"
fi
unset THROWAWAY_ROOT_TEST_NAMESPACE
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

# From a folder that holds /usr, /etc, ... or lies inside them: refused
# before anything is mounted, and the command's writes to /var/tmp and to its
# folder (there the host's own) land nowhere. Run in a small root that is a
# mount point, where a faulty script's write would stay in memory.
for folder in / /usr /var /etc/apt /var/lib /usr/lib; do
    # shellcheck disable=SC2016 # expanded by the shell in the small root
    said=$("$tests/small_root.sh" --mounted --bind "$tests" -- sh -c '
        cd "$1" || exit 99
        "$2" sh -c "echo leaked >/var/tmp/throwaway-leak; echo leaked >throwaway-leak" 2>&1 && echo "ran from $1"
        [ ! -e /var/tmp/throwaway-leak ] && [ ! -e throwaway-leak ] || echo "wrote onto the root below"' small-root "$folder" "$throwaway" 2>&1) || true
    case $said in
    *"holds the system's own"* | *"is inside the system's own"*) ;;
    *) fault "started from $folder: expected a refusal naming the system's folders, got: $said" ;;
    esac
    case $said in
    *"wrote onto the root below"* | *"ran from"*) fault "started from $folder, the command ran: $said" ;;
    esac
done

# From a project's folder, wherever a user may clone one (under /tmp too,
# which the throwaway root empties): the command runs, its folder is the
# host's own, a TMPDIR beside it that the empty /tmp hides is none inside,
# and what it writes elsewhere is gone afterwards. Its home is /root, so that
# /tmp holds nothing but the project's folder (a home there is below).
for folder in /srv/project /tmp/project /var/tmp/project /usr/local/src/project; do
    # shellcheck disable=SC2016 # expanded by the shell in the small root
    said=$("$tests/small_root.sh" --mounted --bind "$tests" -- sh -c '
        mkdir -p "$1" "$1-tmp" && cd "$1" || exit 99
        env -u XDG_RUNTIME_DIR HOME=/root TMPDIR="$1-tmp" "$2" sh -c "echo kept >kept && echo gone >/var/tmp/throwaway-gone &&
            [ -z \"\$(ls -A /tmp | grep -v \"^\${PWD#/tmp/}\$\")\" ] && mktemp -d >/dev/null" ||
            echo "the command failed"
        [ -e kept ] || echo "the project folder is not the host'"'"'s own"
        [ ! -e /var/tmp/throwaway-gone ] || echo "a write outside the project folder stayed"' small-root "$folder" "$throwaway" 2>&1) ||
        fault "the small root failed from $folder: $said"
    [ -z "$said" ] || fault "from a project's folder $folder: $said"
done
# A home folder under /tmp (a test's own), which the empty /tmp hides, is
# there inside all the same, empty, and what is written there stays there.
# shellcheck disable=SC2016 # expanded by the shell in the small root
said=$("$tests/small_root.sh" --mounted --bind "$tests" -- sh -c '
    mkdir -p /tmp/project /tmp/home && cd /tmp/project || exit 99
    HOME=/tmp/home "$1" sh -c "[ -d \"\$HOME\" ] && [ -z \"\$(ls -A \"\$HOME\")\" ] && touch \"\$HOME/inside\"" ||
        echo "no empty home folder inside"
    [ ! -e /tmp/home/inside ] || echo "the home folder inside was the caller'"'"'s"' small-root "$throwaway" 2>&1) ||
    fault "the small root failed: $said"
[ -z "$said" ] || fault "a home folder under /tmp: $said"

# The caller's root mounted shared (systemd's default), as is this namespace
# from here on: for the throwaway root and the small root alike, neither a
# namespace variable set by hand, nor a namespace of the script's own that is
# shared with the caller, nor a parent in another namespace (the script
# started by unshare itself) lets its mounts or unmounts reach the caller
# (/dev/pts, /dev/shm and the cgroup mounts, under the bound /dev and /sys,
# were lost).
mount --make-rshared /
mounts >"$work/mounts-before"
for script in throwaway_root small_root; do
    case $script in
    throwaway_root) variable=THROWAWAY_ROOT_NAMESPACE command=true ;;
    small_root) variable=SMALL_ROOT_NAMESPACE command="-- true" ;;
    esac
    for start in "$variable=1 \"\$0\" $command" \
        "$variable=\$(readlink /proc/self/ns/mnt) \"\$0\" $command" \
        "exec unshare --mount --propagation shared -- sh -c \"$variable=\\\$(readlink /proc/self/ns/mnt) exec \\\"\\\$0\\\" $command\" \"\$0\"" \
        "exec unshare --mount --propagation unchanged -- \"\$0\" $command"; do
        sh -c "$start" "$tests/$script.sh" || fault "$script.sh started as $start: exit status $?"
        for kept in /dev/pts /dev/shm; do
            mountpoint -q "$kept" || fault "$script.sh started as $start: the caller's $kept was unmounted"
        done
        mounts | cmp -s "$work/mounts-before" - ||
            fault "$script.sh started as $start: the caller's mounts changed: $(mounts | diff "$work/mounts-before" - | grep '^[<>]' | tr '\n' ' ')"
    done
done

# Nested, as a build in a throwaway root that runs another: both bind the
# same project folder.
# The inner one is the project's own copy, as the outer root shows the
# project's folder alone.
cp "$throwaway" ./throwaway_root.sh
"$throwaway" ./throwaway_root.sh sh -c 'echo nested >nested' || fault "nested: exit status $?"
[ "$(cat nested 2>/dev/null)" = nested ] || fault "nested: the inner command's file is not in the project folder"

# Interrupted while its command runs (its process group signalled, as a
# terminal's Ctrl+C or a closed terminal does): no scratch folder, no mount,
# for the throwaway root, the small root and a test's own home folder
# (tests/shared/own_home.sh) alike. The small root's command marks its start in a
# bound folder of the host's.
for signal in INT TERM HUP; do
    for script in throwaway_root small_root own_home; do
        rm -f started
        case $script in
        throwaway_root) set -- "$throwaway" ;;
        small_root) set -- "$tests/small_root.sh" --bind "$(pwd -P)" -- ;;
        own_home) set -- "$own_home" ;;
        esac
        # The signal's default action back, which a background job's INT is not.
        # shellcheck disable=SC2016 # expanded by the shell the script starts
        perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die "exec: $!"' -- \
            setsid "$@" sh -c 'touch "$0/started" && exec sleep 60' "$(pwd -P)" &
        running=$!
        for _ in $(seq 100); do
            [ -e started ] && break
            sleep 0.1
        done
        [ -e started ] || fault "$script.sh, $signal: the command did not start"
        kill -s "$signal" -- "-$running"
        status=0
        wait "$running" || status=$?
        [ "$status" -ne 0 ] || fault "$script.sh, $signal: exit status 0 after the interruption"
        left=$(ls -A "$TMPDIR")
        [ -z "$left" ] || fault "$script.sh, $signal: left behind in the scratch folder: $left"
        mounts | cmp -s "$work/mounts-before" - ||
            fault "$script.sh, $signal: mounts left: $(mounts | diff "$work/mounts-before" - | grep '^[<>]' | tr '\n' ' ')"
    done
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

# The emulated guest's init, run by hand here, must do nothing (it would
# mount over /tmp and /run, write a disk and power the machine off): not as a
# plain process, nor as the first process of a PID namespace of its own.
# Should it try all the same, it runs as nobody (no device written, no machine
# powered off): as a plain process in a small root whose changes stay in
# memory, as the first process in user and mount namespaces of its own (which
# a chroot cannot make), where its mounts over /tmp and /run are its own.
guest_init=$guest_folder/guest_init.sh
# shellcheck disable=SC2016 # expanded by the shell in the small root
said=$("$tests/small_root.sh" --mounted --bind "$guest_folder" -- sh -c '
    mounts() { awk "{ print \$5 }" /proc/self/mountinfo | sort; }
    mounts >/run/before
    setpriv --reuid=65534 --regid=65534 --clear-groups sh -s <"$1" && echo "exit status 0 as a plain process"
    mounts | cmp -s /run/before - || echo "mounted as a plain process"
    [ ! -e /tmp/out ] || echo "wrote /tmp/out as a plain process"' small-root "$guest_init" 2>&1) || true
# Read from its standard input, as nobody may have no way into the project's folder.
first=$(setpriv --reuid=65534 --regid=65534 --clear-groups unshare --user --map-root-user --mount --pid --fork \
    sh -s <"$guest_init" 2>&1 && echo "exit status 0 as the first process") || true
said="$said
$first"
case $said in
*"no such guest"*"no such guest"*) ;;
*) fault "the guest's init run by hand: expected two refusals naming it, got: $said" ;;
esac
case $said in
*"exit status 0"* | *mounted* | *wrote*) fault "the guest's init run by hand did something: $said" ;;
esac

# Every test has a home folder of its own (tests/shared/own_home.sh): what a program
# keeps in its home (openbox's cache, Wine's menus) lands there, never in the
# caller's, even where the caller names its XDG folders, and the folder is
# gone afterwards (interrupted too, above).
caller_home=$work/tmp/caller-home
mkdir -p "$caller_home"
# shellcheck disable=SC2016 # expanded by the shell own_home.sh starts
HOME=$caller_home XDG_CONFIG_HOME=$caller_home/.config XDG_CACHE_HOME=$caller_home/.cache \
    "$own_home" sh -c 'mkdir -p "$HOME/.cache/openbox" "${XDG_CONFIG_HOME:-$HOME/.config}/menus" &&
        touch "$HOME/.cache/openbox/openbox.log" "${XDG_CONFIG_HOME:-$HOME/.config}/menus/x.menu" &&
        [ -d "$XDG_RUNTIME_DIR" ] && case $XDG_RUNTIME_DIR in "$HOME"/*) ;; *) exit 1 ;; esac' ||
    fault "own_home.sh: the command failed in its own home: exit status $?"
left=$(ls -A "$caller_home")
[ -z "$left" ] || fault "own_home.sh: the caller's home changed: $left"
[ "$(find "$TMPDIR" -maxdepth 1 -name 'udplamp-home.*' | wc -l)" -eq 0 ] || fault "own_home.sh: left its home folder behind"

[ "$faults" -eq 0 ] || exit 1
echo "PASS: refused / /usr /var /etc/apt /var/lib /usr/lib and wrote nothing there; ran from project folders under /srv, /tmp, /var/tmp and /usr/local/src and kept only their files; it and the small root left the caller's shared mounts alone started in every way tried and cleaned up on INT, TERM and HUP; worked nested; ran over another root, which stayed as it was; refused a plain chroot with the reason; the guest's init refused to run here; own_home.sh kept the caller's home as it was and left nothing"
