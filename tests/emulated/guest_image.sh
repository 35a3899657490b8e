#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the emulated tier's guest in DIR: a Debian 12 i386 system with 32-bit
# Wine, Xvfb, openbox and the X tools the checks use, as an ext4 image
# (guest.img) with a kernel (vmlinuz) and a small initramfs (initrd.img) for
# qemu-system-i386, and a Wine prefix made once inside it (wineboot under
# emulation takes minutes; every run after that starts from it).
#
# No i386 code runs on this machine: debootstrap --foreign only downloads and
# unpacks, every other package is unpacked with dpkg-deb, and the few effects
# of the packages' maintainer scripts that the guest needs are redone here by
# hand. The image is made with mkfs.ext4 -d, the initramfs with cpio. Nothing
# outside DIR changes. A finished image is kept and reused until one of the
# guest's scripts changes.
# Usage: guest_image.sh DIR
set -eu

dir=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
fingerprint=$(cat "$here/guest_image.sh" "$here/guest_init.sh" "$here/initramfs_init.sh" | sha256sum | cut -d' ' -f1)
if [ -f "$dir/guest.img" ] && [ "$(cat "$dir/image.stamp" 2>/dev/null)" = "$fingerprint" ]; then
    exit 0
fi
rm -f "$dir/image.stamp" "$dir/guest.img" "$dir/vmlinuz" "$dir/initrd.img"
root=$dir/root
rm -rf "$root" "$dir/initramfs"

# What the checks run: 32-bit Wine with its fonts, an X server with a window
# manager and the tools that drive and photograph it (xdotool, wmctrl,
# xdpyinfo, xwininfo, xwd), the guest's loopback (iproute2), and a kernel
# with a static busybox for the initramfs. Perl, which sends the datagrams,
# is in every Debian system.
packages=wine,wine32,libwine,libz-mingw-w64,fonts-wine,fonts-liberation,xvfb,xauth,openbox,xdotool,wmctrl,x11-utils,x11-apps
packages=$packages,iproute2,linux-image-686,busybox-static
mirror=${UDPLAMP_DEBIAN_MIRROR:-http://deb.debian.org/debian}
echo "emulated guest: downloading Debian 12 i386 from $mirror"
# The downloaded packages stay in DIR/debs for the next build of the image.
mkdir -p "$dir/debs"
debootstrap --foreign --arch=i386 --variant=minbase --cache-dir="$dir/debs" --include="$packages" bookworm "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
    { tail -n 20 "$dir/debootstrap.log"; echo "FAIL: debootstrap could not fetch the guest's packages"; exit 1; }

# debootstrap --foreign unpacked the base alone; every package it fetched is
# unpacked here (debootstrap/debpaths lists them), keeping the merged /usr's
# links to folders.
while read -r _ deb; do
    dpkg-deb --fsys-tarfile "$root$deb" | tar -x --keep-directory-symlink -C "$root"
done <"$root/debootstrap/debpaths"

# What the maintainer scripts would have done that the checks need: the
# users and groups, /usr/bin/wine and its companions and awk (update-alternatives),
# libwine's zlib1.dll as a Wine builtin (without it no Wine process starts),
# the dynamic linker's cache, and a loopback host name.
cp "$root/usr/share/base-passwd/passwd.master" "$root/etc/passwd"
cp "$root/usr/share/base-passwd/group.master" "$root/etc/group"
for stable in "$root"/usr/bin/*-stable; do
    name=$(basename "$stable")
    ln -sf "$name" "$root/usr/bin/${name%-stable}"
done
# awk, which the checks use, is another alternative (mawk's).
ln -sf mawk "$root/usr/bin/awk"
zlib=$(find "$root/usr/i686-w64-mingw32/lib" -name 'zlib*.dll' | head -n1)
[ -n "$zlib" ] || { echo "FAIL: no zlib1.dll in the guest's libz-mingw-w64"; exit 1; }
builtin="$root/usr/lib/i386-linux-gnu/wine/i386-windows/$(basename "$zlib")"
{
    head -c 64 "$zlib"
    printf 'Wine builtin DLL'
    head -c 16 /dev/zero
    tail -c +97 "$zlib"
} >"$builtin"
ldconfig -r "$root"
# debootstrap links /proc to the host's where it cannot mount one; the guest
# mounts its own there.
rm -f "$root/proc"
mkdir -p "$root/proc"
echo udplamp-guest >"$root/etc/hostname"
printf '127.0.0.1 localhost udplamp-guest\n' >"$root/etc/hosts"
install -D -m 0755 "$here/guest_init.sh" "$root/usr/local/sbin/udplamp-guest"
# What tells the guest's init that it runs in the guest.
echo "the emulated tier's guest (tests/emulated/guest_image.sh)" >"$root/etc/udplamp-guest"

# The kernel, and an initramfs that loads the disk's and ext4's modules
# (with what they depend on, in order) and hands over to the guest's init.
kernel=$(find "$root/boot" -name 'vmlinuz-*' | sort | tail -n1)
[ -n "$kernel" ] || { echo "FAIL: no kernel in the guest"; exit 1; }
release=${kernel##*/vmlinuz-}
modules=$root/lib/modules/$release
# The kernel's postinst would have listed the modules' dependencies.
depmod -b "$root" "$release"
initramfs=$dir/initramfs
mkdir -p "$initramfs/bin" "$initramfs/modules" "$initramfs/proc" "$initramfs/sys" "$initramfs/dev" "$initramfs/root"
# busybox-static's, which needs no libraries in the initramfs.
dpkg-deb --fsys-tarfile "$root$(sed -n 's/^busybox-static //p' "$root/debootstrap/debpaths")" |
    tar -xO ./bin/busybox >"$initramfs/bin/busybox"
chmod 0755 "$initramfs/bin/busybox"
install -m 0755 "$here/initramfs_init.sh" "$initramfs/init"
# modules.dep: "path: dependency ..."; each module after what it needs.
# Each dependency in a subshell of its own, which keeps this call's line.
load_order() { # module name
    line=$(grep -E "/$1\.ko(\.xz)?:" "$modules/modules.dep" | head -n1) || return 0
    for dependency in ${line#*:}; do
        (load_order "$(basename "$dependency" | sed 's/\.ko.*//')")
    done
    echo "${line%%:*}"
}
: >"$initramfs/modules/order"
for module in virtio_pci virtio_blk crc32c_generic ext4; do
    for path in $(load_order $module); do
        name=$(basename "$path")
        grep -qx "$name" "$initramfs/modules/order" && continue
        case $name in
        *.xz) xz -dc "$modules/$path" >"$initramfs/modules/${name%.xz}"; name=${name%.xz} ;;
        *) cp "$modules/$path" "$initramfs/modules/" ;;
        esac
        echo "$name" >>"$initramfs/modules/order"
    done
done
(cd "$initramfs" && find . | cpio -o -H newc --quiet) | gzip -1 >"$dir/initrd.img"
cp "$kernel" "$dir/vmlinuz"

# What the guest never uses: the kernel's files, documentation, the
# downloaded packages.
rm -rf "${root:?}/boot" "$root/lib/modules" "$root/usr/share/doc" "$root/usr/share/man" "$root/var/cache/apt/archives"/*.deb
mkfs.ext4 -q -F -L udplamp-guest -d "$root" "$dir/guest.img" 3G
rm -rf "$root" "$initramfs"

# The Wine prefix, made once in the image by the guest itself.
job=$(mktemp -d)
trap 'rm -rf "$job"' EXIT
cat >"$job/run.sh" <<'EOF'
export WINEPREFIX=/var/lib/udplamp/wine WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p /var/lib/udplamp
# Under emulation the prefix takes longer to make than the first Wine process
# waits for it, which then fails; the making goes on, and once it is done a
# second wineboot must find the prefix whole.
wine wineboot -i || echo "the first wineboot gave up waiting; the prefix is still being made"
wineserver -w
wine wineboot -i && wineserver -w
EOF
echo "emulated guest: making its Wine prefix (some minutes under emulation)"
"$here/run_guest.sh" "$dir" "$job" "$dir/tmp/prefix-job" writable || { echo "FAIL: the guest could not make its Wine prefix"; exit 1; }
echo "$fingerprint" >"$dir/image.stamp"
