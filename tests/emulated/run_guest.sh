#!/bin/sh
# SPDX-License-Identifier: MIT
# Boots the emulated tier's guest (made by guest_image.sh in DIR) under
# qemu-system-i386 and has it run JOB/run.sh; what the job leaves in its
# output folder comes back into OUT, with its log (OUT/log) and exit status
# (OUT/status). The job goes in and its output comes out through raw disks
# holding a tar archive each. The guest has no network card: it needs only
# its own loopback. Its root disk is written only when told "writable" (the
# image's own Wine prefix); otherwise its writes go to a scratch file in DIR
# and are gone afterwards. Exits with the job's status.
# Usage: run_guest.sh DIR JOB OUT [writable]
set -eu

dir=$(realpath "$1")
job=$(realpath "$2")
out=$3
mode=${4:-scratch}
mkdir -p "$out" "$dir/tmp"
disks=$(mktemp -d "$dir/tmp/disks.XXXXXX")
trap 'rm -rf "$disks"' EXIT
tar -cf "$disks/in.tar" -C "$job" .
truncate -s 512M "$disks/out.tar"
snapshot=on
[ "$mode" != writable ] || snapshot=off

# Software emulation unless this machine lends its own virtualisation. Wine
# oopses on the emulated CPU's SMAP, so that is off; on a loaded machine the
# emulated timer can be too slow for the kernel's check of it at boot, which
# then panics, so that check is off. qemu's snapshot file
# goes beside the image (TMPDIR), not into the host's /var/tmp.
accel=tcg
[ ! -w /dev/kvm ] || accel=kvm:tcg
started=$(date +%s)
TMPDIR="$dir/tmp" timeout "${UDPLAMP_GUEST_TIMEOUT:-1200}" qemu-system-i386 \
    -machine pc,accel=$accel -cpu max,smap=off -smp 2 -m 2048 \
    -kernel "$dir/vmlinuz" -initrd "$dir/initrd.img" \
    -append "console=ttyS0 quiet panic=-1 no_timer_check root=/dev/vda" \
    -drive "file=$dir/guest.img,format=raw,if=virtio,snapshot=$snapshot" \
    -drive "file=$disks/in.tar,format=raw,if=virtio,readonly=on" \
    -drive "file=$disks/out.tar,format=raw,if=virtio" \
    -nic none -display none -monitor none -serial "file:$dir/console.log" -no-reboot ||
    { echo "qemu-system-i386 failed or timed out; the guest's console:"; tail -n 30 "$dir/console.log"; exit 1; }
echo "the guest ran for $(($(date +%s) - started)) s"
tar -xf "$disks/out.tar" -C "$out"
[ -f "$out/status" ] || { echo "the guest returned nothing; its console:"; tail -n 30 "$dir/console.log"; exit 1; }
status=$(cat "$out/status")
[ "$status" = 0 ] || { echo "the guest's job ended with status $status:"; tail -n 40 "$out/log"; }
exit "$status"
