#!/bin/sh
# SPDX-License-Identifier: MIT
# The emulated tier's guest's init: no services, only the job. It reads the
# job from the second disk (a tar archive), runs its run.sh with the job's
# folder and an output folder, writes that folder with the log and exit
# status to the third disk (a tar archive), and powers the machine off.
# Anywhere else that would mount over /tmp and /run, write a disk and power
# the machine off, so it runs only as the guest's first process, in the root
# guest_image.sh made (which alone has /etc/udplamp-guest).
if [ $$ -ne 1 ] || [ ! -e /etc/udplamp-guest ]; then
    echo "guest_init.sh: this is the emulated guest's init, and this is no such guest (not its first process, or no /etc/udplamp-guest): nothing done" >&2
    exit 1
fi
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
ip link set lo up
mkdir -p /tmp/job /tmp/out
if tar -xf /dev/vdb -C /tmp/job; then
    # The log also goes to the console as it grows, so that a run the host
    # stops for taking too long still shows how far it came.
    : >/tmp/out/log
    tail -f /tmp/out/log >/dev/ttyS0 2>/dev/null &
    cd /tmp/job && sh ./run.sh /tmp/job /tmp/out >/tmp/out/log 2>&1
    echo $? >/tmp/out/status
    kill $! 2>/dev/null
else
    echo "no job on the second disk" >/tmp/out/log
    echo 1 >/tmp/out/status
fi
cd /
tar -cf /dev/vdc -C /tmp/out .
sync
mount -o remount,ro / 2>/dev/null
echo o >/proc/sysrq-trigger
sleep 30
