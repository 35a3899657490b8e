#!/bin/sh
# SPDX-License-Identifier: MIT
# The packages that scripts/package.sh made in dist/, as a packager and a user
# meet them: lintian on the source package, the binaries and the .changes,
# the desktop entry's and AppStream's validators and groff on the Debian
# package's files, its debugging symbols; the package installed with apt, the
# installed program's window opened and closed, and everything taken away by
# apt-get remove (package_apt_checks.sh), and the package's autopkgtests (the
# window test and the unit tier) run by autopkgtest itself
# (package_autopkgtest.sh),
# each in a throwaway root so that this machine's packages stay as they are;
# the zip's files; and the installer under Wine (installer_checks.sh). Runs as
# root (namespaces, overlayfs, apt); the throwaway root fetches what this
# machine's apt cache lacks from Debian's mirrors.
# Usage: package_test.sh
set -eu
cd "$(dirname "$0")/../.."

version=$(sed -n 's/^project(udplamp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
zip=dist/udplamp-$version-win32.zip
setup=dist/udplamp-$version-setup.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# In a network namespace of its own, so that UDP 4000 is free.
isolated() { unshare --net -- sh -c 'ip link set lo up && exec "$@"' isolated "$@"; }

set -- dist/udplamp_"$version"-*_"$arch".deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "expected one dist/udplamp_$version-*_$arch.deb, found: $*"
fi
deb=$1

set -- dist/udplamp_"$version"-*_"$arch".changes
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "expected one dist/udplamp_$version-*_$arch.changes, found: $*"
fi
changes=$1

# The source package, the binary packages and the .changes as lintian sees
# them, pedantic remarks included: not one tag (an override in debian/ says
# why it is there). Lintian's AppStream validation (Debian 13's lintian has
# it, 12's has not) is left to appstreamcli below, which is all that tag
# runs, and where its one exception is named.
appstream_tag=""
if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
    appstream_tag=appstream-metadata-validation-failed
fi
lintian --fail-on error,warning,info,pedantic --info --pedantic \
    ${appstream_tag:+--suppress-tags "$appstream_tag"} "$changes" >"$work/lintian.log" 2>&1 ||
    fail "lintian on $changes: $(cat "$work/lintian.log")"
sed -n "/running with root privileges/d; s/^/lintian: /p" "$work/lintian.log"

[ "$(dpkg-deb -f "$deb" Package)" = udplamp ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libjpeg62-turbo libqt6widgets6 fonts-liberation fonts-dejavu-core; do
    echo "$depends" | grep -Eq "(^|, )$library( |,|$)" || fail "Depends lacks $library: $depends"
done
# Qt's Wayland plugin, which no scan of the program's libraries can find.
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] ||
    fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)', not qt6-wayland"

# Exactly these files, owned by root.
dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . ! -type d | LC_ALL=C sort) >"$work/files"
LC_ALL=C sort >"$work/expected" <<'EOF'
./usr/bin/udplamp
./usr/share/applications/udplamp.desktop
./usr/share/doc/udplamp/changelog.Debian.gz
./usr/share/doc/udplamp/copyright
./usr/share/icons/hicolor/128x128/apps/udplamp.png
./usr/share/icons/hicolor/256x256/apps/udplamp.png
./usr/share/icons/hicolor/32x32/apps/udplamp.png
./usr/share/icons/hicolor/48x48/apps/udplamp.png
./usr/share/icons/hicolor/64x64/apps/udplamp.png
./usr/share/man/man1/udplamp.1.gz
./usr/share/metainfo/io.github.udplamp.metainfo.xml
EOF
diff -u "$work/expected" "$work/files" >"$work/diff" || fail "the package's files differ: $(cat "$work/diff")"
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files owned by $owners"

# Each icon is as large as the folder it sits in says.
for size in 32 48 64 128 256; do
    got=$(identify -format '%wx%h' "$work/root/usr/share/icons/hicolor/${size}x$size/apps/udplamp.png")
    [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done

# The program is built hardened, as Debian's flags ask: position-independent,
# with read-only relocations bound at start.
program=$work/root/usr/bin/udplamp
readelf -h "$program" | grep -q 'Type:.*DYN' || fail "the program is not position-independent"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -dW "$program" | grep -Eq 'FLAGS.*(BIND_NOW|NOW)' || fail "the program does not bind at start"

# Its debugging symbols are in udplamp-dbgsym, found by the program's build ID.
build_id=$(readelf -n "$program" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
[ -n "$build_id" ] || fail "the program has no build ID"
dbgsym=dist/udplamp-dbgsym_$(dpkg-deb -f "$deb" Version)_$arch.deb
[ -f "$dbgsym" ] || fail "no $dbgsym"
dpkg-deb -x "$dbgsym" "$work/dbgsym"
debug=$work/dbgsym/usr/lib/debug/.build-id/$(echo "$build_id" | cut -c1-2)/$(echo "$build_id" | cut -c3-).debug
[ -f "$debug" ] || fail "$dbgsym holds no debugging symbols for build ID $build_id"
readelf -SW "$debug" | grep -q '\.debug_info' || fail "$debug has no .debug_info"

out=$(desktop-file-validate "$work/root/usr/share/applications/udplamp.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
# AppStream 1.0 (Debian 13) fails a metainfo that names no home page, with a
# warning; udplamp has none yet (debian/source/lintian-overrides). That one
# warning passes; any other warning or error, or another failure, does not.
appstream_valid() { # appstreamcli-command file-or-tree
    appstream_status=0
    appstreamcli "$1" --no-net "$2" >"$work/appstream.log" 2>&1 || appstream_status=$?
    [ $appstream_status -eq 0 ] && return 0
    grep -Eq '^ *W: [^ ]+: url-homepage-missing$' "$work/appstream.log" &&
        ! grep -E '^ *[EW]: ' "$work/appstream.log" | grep -Evq ': url-homepage-missing$' &&
        grep -Eq 'Validation failed: warnings: 1(,|$)' "$work/appstream.log"
}
appstream_valid validate "$work/root/usr/share/metainfo/io.github.udplamp.metainfo.xml" ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
# The metainfo's launchable is the desktop entry the package ships.
appstream_valid validate-tree "$work/root" ||
    fail "appstreamcli validate-tree: $(cat "$work/appstream.log")"

# The manual page renders without a warning and says how to drive the lamp,
# over IPv4.
manual=$work/root/usr/share/man/man1/udplamp.1.gz
out=$(zcat "$manual" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z 2>&1)
[ -z "$out" ] || fail "groff warns on the manual page: $out"
zcat "$manual" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou >"$work/manual.txt" 2>/dev/null
for text in "NAME" "SYNOPSIS" "DESCRIPTION" "EXIT STATUS" "FILES" "SEE ALSO" "printf on | nc -u -w1 HOST 4000" "use nc -4"; do
    grep -qF "$text" "$work/manual.txt" || fail "the manual page lacks \"$text\""
done

# Every file that names the release names this one.
[ "$(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
grep -qF "udplamp $version" "$work/manual.txt" || fail "the manual page is not for udplamp $version"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/io.github.udplamp.metainfo.xml" ||
    fail "the metainfo lists no release $version"

# Installed with apt, run and removed, in a throwaway root over this machine:
# the host keeps whatever udplamp it had (or none), and its package state is
# checked to be as it was.
host_state() { dpkg-query -W -f='${db:Status-Abbrev} ${Version}' udplamp 2>/dev/null || true; }
before=$(host_state)
tests/package/throwaway_root.sh tests/package/package_apt_checks.sh "$deb" || fail "the package in a throwaway root"
[ "$(host_state)" = "$before" ] || fail "the host's udplamp went from '$before' to '$(host_state)'"

# The package's autopkgtests, run by autopkgtest (its null runner) in a
# throwaway root: the window test against the installed program, and the
# unit tier built from the source package (1.5 minutes of a build).
tests/package/throwaway_root.sh tests/package/package_autopkgtest.sh "$changes" window unit ||
    fail "the autopkgtests in a throwaway root"
[ "$(host_state)" = "$before" ] || fail "the host's udplamp went from '$before' to '$(host_state)'"

# The zip: exactly the program, the licence, the notices and the README, the
# texts with Windows' line endings and otherwise as in the repository.
unzip -Z1 "$zip" | LC_ALL=C sort >"$work/zipped"
printf '%s\n' LICENSE README-Windows.txt THIRD-PARTY-NOTICES udplamp.exe >"$work/expected"
diff -u "$work/expected" "$work/zipped" >"$work/diff" || fail "the zip's files differ: $(cat "$work/diff")"
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
cr=$(printf '\r')
for text in LICENSE THIRD-PARTY-NOTICES packaging/windows/README-Windows.txt; do
    name=$(basename "$text")
    ! grep -qv "$cr\$" "$work/zip/$name" || fail "$name in the zip has lines without CRLF"
    tr -d '\r' <"$work/zip/$name" | cmp -s - "$text" || fail "$name in the zip is not the repository's $text"
done
# libjpeg's licence asks the documentation of a program built with it for this line.
grep -qiF "this software is based in part on the work of the Independent JPEG Group" "$work/zip/THIRD-PARTY-NOTICES" ||
    fail "THIRD-PARTY-NOTICES lacks the Independent JPEG Group's credit"
i686-w64-mingw32-objdump -p "$work/zip/udplamp.exe" >"$work/exe.txt" 2>&1 || fail "udplamp.exe: $(cat "$work/exe.txt")"
grep -q 'file format pei-i386' "$work/exe.txt" || fail "udplamp.exe is not a 32-bit Windows program"
grep -q 'Subsystem.*(Windows GUI)' "$work/exe.txt" || fail "udplamp.exe is not a Windows GUI program"
# Static: it needs no DLL beyond Windows' own, and stays small.
needed=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$work/exe.txt" | tr '[:upper:]' '[:lower:]' | LC_ALL=C sort | tr '\n' ' ')
for dll in $needed; do
    case $dll in
    advapi32.dll | comctl32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | user32.dll | ws2_32.dll) ;;
    *) fail "udplamp.exe needs $dll, which is not Windows' own (it needs: $needed)" ;;
    esac
done
exe_size=$(stat -c %s "$work/zip/udplamp.exe")
[ "$exe_size" -lt 1048576 ] || fail "udplamp.exe has grown to $exe_size bytes"
# Aware of Remote Desktop sessions (linked with --tsaware).
grep -A12 '^DllCharacteristics' "$work/exe.txt" | grep -q 'TERMINAL_SERVICE_AWARE' ||
    fail "udplamp.exe is not marked aware of Remote Desktop sessions"
# The manifest Windows reads before it starts the program (resource 1 of type
# RT_MANIFEST): the user's own rights, aware of the screen's resolution, made
# for Vista to 11, with the common controls of version 6.
wrestool -x --raw --type=24 --name=1 "$work/zip/udplamp.exe" >"$work/manifest.xml" 2>"$work/wrestool.log" ||
    fail "udplamp.exe has no manifest: $(cat "$work/wrestool.log")"
manifest_value() { xmllint --xpath "$1" "$work/manifest.xml" 2>/dev/null; }
[ "$(manifest_value 'string(//*[local-name()="requestedExecutionLevel"]/@level)')" = asInvoker ] ||
    fail "the manifest does not ask to run as invoker"
[ "$(manifest_value 'string(//*[local-name()="dpiAware"])')" = true ] ||
    fail "the manifest does not declare the program aware of the resolution"
supported=$(manifest_value '//*[local-name()="supportedOS"]/@Id' | tr ' ' '\n' | sed -n 's/^Id="\(.*\)"$/\1/p' | tr '[:upper:]' '[:lower:]' | tr '\n' ' ')
# Vista, 7, 8, 8.1, 10 and 11.
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
    4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    case " $supported" in *" {$os} "*) ;; *) fail "the manifest names no supportedOS {$os} (it names: $supported)" ;; esac
done
[ "$(manifest_value 'string(//*[local-name()="dependentAssembly"]/*[local-name()="assemblyIdentity"][@name="Microsoft.Windows.Common-Controls"]/@version)')" = 6.0.0.0 ] ||
    fail "the manifest does not ask for the common controls of version 6"
# The icon at every size Windows shows it: the 32 x 32 picture in 16 colours
# and in 32-bit colour (the one the window's large icon, and so the task bar,
# gets), and 32-bit images of 16, 24, 48 and 256 pixels.
wrestool -x --type=14 --name=MAINICON "$work/zip/udplamp.exe" >"$work/icon.ico" 2>"$work/wrestool.log" ||
    fail "udplamp.exe has no icon MAINICON: $(cat "$work/wrestool.log")"
icon_images() { # an .ico file: its images as "size x bits per pixel"
    icotool -l "$1" | sed -n 's/.*--width=\([0-9]*\) --height=[0-9]* --bit-depth=\([0-9]*\).*/\1x\2/p' | LC_ALL=C sort -n | tr '\n' ' '
}
icons=$(icon_images "$work/icon.ico")
[ "$icons" = "16x32 24x32 32x32 32x4 48x32 256x32 " ] || fail "the icon holds ${icons}(size x bits per pixel)"
# The installer's own icon, the same images.
wrestool -x --type=14 "$setup" >"$work/setup-icon.ico" 2>"$work/wrestool.log" ||
    fail "the installer has no icon: $(cat "$work/wrestool.log")"
[ "$(icon_images "$work/setup-icon.ico")" = "$icons" ] ||
    fail "the installer's icon holds $(icon_images "$work/setup-icon.ico")(size x bits per pixel)"
# The version resource that Windows shows in the file's properties.
resource_value() { strings -el "$work/zip/udplamp.exe" | grep -A1 -x "$1" | sed -n 2p; }
[ "$(resource_value ProductName)" = udplamp ] || fail "ProductName: '$(resource_value ProductName)'"
# What Task Manager and the firewall's prompt name the program by.
[ "$(resource_value FileDescription)" = udplamp ] || fail "FileDescription: '$(resource_value FileDescription)'"
[ "$(resource_value ProductVersion)" = "$version" ] || fail "ProductVersion: '$(resource_value ProductVersion)'"
[ "$(resource_value FileVersion)" = "$version" ] || fail "FileVersion: '$(resource_value FileVersion)'"
resource_value LegalCopyright | grep -q "udplamp developers" || fail "LegalCopyright: '$(resource_value LegalCopyright)'"

# The installer under Wine. Where this machine cannot run 32-bit code (and so
# no 32-bit Wine), the same installer script is built as a 64-bit installer
# around the 64-bit build of the same sources (build-win64/, which
# scripts/test.sh makes there) and tested under 64-bit Wine.
# netsh_recorder.exe, which stands in for netsh.exe there, comes from the
# Windows build's tests.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    cmake --build build-win32 --target netsh_recorder >/dev/null
    isolated tests/package/installer_checks.sh "$setup" "$version" build-win32/tests/wine/netsh_recorder.exe
else
    echo "This machine cannot run 32-bit x86 programs: testing a 64-bit build of the installer instead."
    [ -f build-win64/app/udplamp.exe ] || scripts/build-win32.sh x86_64 >/dev/null
    mkdir "$work/win64"
    cp build-win64/app/udplamp.exe "$work/win64/"
    for file in LICENSE THIRD-PARTY-NOTICES README-Windows.txt; do cp "$work/zip/$file" "$work/win64/"; done
    makensis -V2 -WX -DWIN64 -DVERSION="$version" -DFILES="$work/win64" -DICON="$(pwd)/resources/icons/udplamp-setup.ico" \
        -DOUTFILE="$work/udplamp-$version-setup64.exe" packaging/windows/udplamp.nsi
    cmake --build build-win64 --target netsh_recorder >/dev/null
    WINE=/usr/lib/wine/wine64 WINEARCH=win64 isolated tests/package/installer_checks.sh "$work/udplamp-$version-setup64.exe" "$version" \
        build-win64/tests/wine/netsh_recorder.exe
fi

echo "PASS: $changes is lintian-clean; $deb is valid and installs, runs and goes away with apt; it passes its autopkgtests (window, unit); $zip holds what it should; the installer works under Wine"
