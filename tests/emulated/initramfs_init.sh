#!/bin/busybox sh
# shellcheck shell=dash
# SPDX-License-Identifier: MIT
# The emulated tier's initramfs: Debian's i386 kernel has the virtio disk and
# ext4 as modules, so they are loaded here (in the order guest_image.sh
# wrote) before the root disk is mounted and the guest's init takes over.
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r module; do
    insmod "/modules/$module" || echo "initramfs: could not load $module"
done </modules/order
for _ in $(seq 100); do
    [ -b /dev/vda ] && break
    sleep 0.1
done
mount -t ext4 -o rw /dev/vda /root || { echo "initramfs: no root disk"; poweroff -f; }
mount --move /dev /root/dev
umount /proc /sys
exec switch_root /root /usr/local/sbin/udplamp-guest
