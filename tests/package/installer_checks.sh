#!/bin/sh
# SPDX-License-Identifier: MIT
# udplamp's Windows installer as an administrator uses it, under 32-bit Wine
# in a fresh prefix and an X server with a window manager: the silent install
# puts the program into Program Files with a Start-menu shortcut and an entry
# in Add/Remove Programs, the installed program opens its window and closes
# with exit code 0, and the silent uninstall takes all of it away again. The
# install allows the installed program UDP port 4000 through Windows Firewall
# and the uninstall removes that rule again: Wine has no firewall, so
# netsh.exe is replaced by netsh_recorder.exe, which records the commands and
# fails as Wine's own netsh does; the install must succeed all the same.
# Installed into a folder of the user's that holds files of their own under
# the names of udplamp's, it goes into a folder udplamp inside it, and after
# the uninstall the user's files are as they were, byte for byte.
# Wine, as Windows, neither replaces nor deletes a running program's exe: an
# upgrade over an older install and the uninstall, each while udplamp runs,
# must close it and do their work, and with a copy that cannot close (a hung
# one, stopped) must fail with exit code 2 and leave the older exe, its entry
# in Add/Remove Programs, its shortcut and its firewall rule as they were.
# With a certificate given, the uninstaller that the install writes must
# carry a signature that osslsigncode accepts. Runs in a network namespace of
# its own, so UDP 4000 is free. With INSTALLER_UPGRADES=no the upgrade and
# the hung copy are left out, and so is the install by a short (8.3) path,
# whose upgrades, told that short form or finding it in the entry of an older
# install, must close the copy running from there (the emulated tier's
# guest, where each Wine process takes many seconds to start; the package
# tier runs them all).
# Usage: installer_checks.sh udplamp-<version>-setup.exe <version> netsh_recorder.exe [signer.pem]
set -eu

setup=$(realpath "$1")
version=$2
recorder=$(realpath "$3")
signer=${4:+$(realpath "$4")}
work=$(mktemp -d)
# No prompt for Wine's .NET or browser, and no menu entries made on the host
# for the shortcuts the installer makes.
# The loader and prefix kind follow the installer: 32-bit unless told (WINE,
# WINEARCH) that it is a 64-bit one.
WINE=${WINE:-wine}
export WINEPREFIX="$work/prefix" WINEARCH="${WINEARCH:-win32}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb="" wm="" lamp=""
finish() {
    status=$?
    if [ $status -ne 0 ]; then
        echo "(exit status $status; the last lines of the logs follow)"
        tail -n 20 "$work"/*.log 2>/dev/null || true
    fi
    [ -z "$lamp" ] || kill -CONT "$lamp" 2>/dev/null || true
    [ -z "$lamp" ] || kill "$lamp" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    kill "$wm" "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
# shellcheck source=tests/x11/x_session.sh
. "$(dirname "$0")/../x11/x_session.sh"
"$WINE" --version >/dev/null 2>&1 ||
    fail "Wine cannot start here: $("$WINE" --version 2>&1 | tail -n1) (a kernel without 32-bit support?)"
start_x_session

# A copy of a prefix made before (WINE_PREFIX_TEMPLATE) saves minutes where
# Wine is slow, as in the emulated tier's guest; wineboot then only starts it.
[ -z "${WINE_PREFIX_TEMPLATE:-}" ] || cp -a "$WINE_PREFIX_TEMPLATE" "$WINEPREFIX"
"$WINE" wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
wineserver -w || true
# The recorder in netsh.exe's place, run instead of Wine's own.
system32=$("$WINE" winepath -u 'C:\windows\system32' 2>/dev/null)
cp "$recorder" "$system32/netsh.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;netsh.exe=n"
netsh_commands="$system32/netsh-commands.log"

# A folder of Windows' own as Windows names it and as a Linux path.
windows_folder() { "$WINE" cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
program_files=$(windows_folder ProgramFiles)
dir=$("$WINE" winepath -u "$program_files\\udplamp" 2>/dev/null)
shortcuts="$("$WINE" winepath -u "$(windows_folder ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs\\udplamp.lnk" 2>/dev/null)
$("$WINE" winepath -u "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\udplamp.lnk" 2>/dev/null)"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\udplamp'
# One value of the uninstall key, as "TYPE DATA". Asked again when reg.exe
# gives nothing: once, in a CI run on a loaded machine, it answered nothing
# for the last value while every other value of the key read, and a failure
# now shows the whole key.
uninstall_value() {
    for _ in 1 2 3; do
        value=$("$WINE" reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
            awk -v name="$1" '$1 == name { $1 = ""; sub(/^ +/, ""); print }')
        [ -z "$value" ] || break
        sleep 1
    done
    echo "$value"
}
shortcut() { echo "$shortcuts" | while read -r link; do [ -f "$link" ] && echo "$link"; done; }
# That the run named asked netsh for exactly this command, not an argument
# more or less (the recorder's lines start with netsh's own path).
asked_netsh() { # command what
    [ -f "$netsh_commands" ] || fail "$2 never ran netsh.exe"
    tr -d '\r' <"$netsh_commands" | sed 's/^"[^"]*" *//' | grep -qxF "$1" ||
        fail "$2 asked netsh for no '$1' but for: $(cat "$netsh_commands")"
    rm "$netsh_commands"
}
# The firewall rule for the udplamp.exe in a folder: UDP to port 4000 alone,
# on private and domain networks; and its removal.
rule() { echo "advfirewall firewall add rule name=\"udplamp\" dir=in action=allow program=\"$1\\udplamp.exe\" protocol=UDP localport=4000 profile=private,domain enable=yes"; }
rule_removal() { echo "advfirewall firewall delete rule name=\"udplamp\" program=\"$1\\udplamp.exe\""; }
files="udplamp.exe LICENSE THIRD-PARTY-NOTICES README-Windows.txt uninstall.exe"

"$WINE" "$setup" /S </dev/null >"$work/setup.log" 2>&1 || fail "the silent install failed"
wineserver -w || true
for file in $files; do
    [ -f "$dir/$file" ] || fail "the install left no $file in $program_files\\udplamp"
done
link=$(shortcut | head -n1)
[ -n "$link" ] || fail "no Start-menu shortcut udplamp.lnk"
grep -aq 'udplamp\.exe' "$link" || fail "the shortcut does not lead to udplamp.exe"
# The entry in Add/Remove Programs.
while IFS='|' read -r name want; do
    got=$(uninstall_value "$name")
    [ "$got" = "$want" ] ||
        fail "uninstall key: $name is '$got', not '$want'; the key: $("$WINE" reg query "$key" </dev/null 2>&1 | tr -d '\r')"
done <<EOF
DisplayName|REG_SZ udplamp
DisplayVersion|REG_SZ $version
Publisher|REG_SZ udplamp developers
DisplayIcon|REG_SZ $program_files\\udplamp\\udplamp.exe,0
InstallLocation|REG_SZ $program_files\\udplamp
UninstallString|REG_SZ "$program_files\\udplamp\\uninstall.exe"
QuietUninstallString|REG_SZ "$program_files\\udplamp\\uninstall.exe" /S
NoModify|REG_DWORD 0x1
NoRepair|REG_DWORD 0x1
EOF

asked_netsh "$(rule "$program_files\\udplamp")" "the install"

if [ -n "$signer" ]; then
    osslsigncode verify -CAfile "$signer" -in "$dir/uninstall.exe" >"$work/verify.log" 2>&1 ||
        fail "the uninstaller the install wrote carries no signature osslsigncode accepts: $(cat "$work/verify.log")"
fi

start_lamp() { # [the exe's path as Windows names it]
    "$WINE" "${1:-$dir/udplamp.exe}" </dev/null >"$work/udplamp.log" 2>&1 &
    lamp=$!
    find_window 20
}
start_lamp
close_window 10
lamp=""

if [ "${INSTALLER_UPGRADES:-yes}" != no ]; then
    # An older install, as far as the checks tell: its exe differs from the
    # installer's (a byte more at its end, which Windows ignores) and its entry
    # says 0.9.
    installed=$(sha256sum <"$dir/udplamp.exe")
    make_older() {
        printf x >>"$dir/udplamp.exe"
        older=$(sha256sum <"$dir/udplamp.exe")
        "$WINE" reg add "$key" /v DisplayVersion /d 0.9 /f </dev/null >/dev/null 2>&1 || fail "could not set DisplayVersion"
    }
    # That the older install is still all there after a failed run.
    older_left() { # what-failed
        [ "$(sha256sum <"$dir/udplamp.exe")" = "$older" ] || fail "$1, yet the older udplamp.exe was changed"
        [ "$(uninstall_value DisplayVersion)" = "REG_SZ 0.9" ] ||
            fail "$1, yet the entry in Add/Remove Programs says '$(uninstall_value DisplayVersion)'"
        [ -n "$(shortcut)" ] || fail "$1, yet the shortcut is gone"
    }

    # The upgrade while udplamp runs: closed, replaced, the new version recorded.
    make_older
    start_lamp
    "$WINE" "$setup" /S </dev/null >"$work/upgrade.log" 2>&1 || fail "the silent upgrade while udplamp ran failed"
    wait_for_exit 10 "while the upgrade ran"
    [ "$status" -eq 0 ] || fail "exit code $status of the udplamp the upgrade closed"
    lamp=""
    wineserver -w || true
    [ "$(sha256sum <"$dir/udplamp.exe")" = "$installed" ] || fail "the upgrade left the older udplamp.exe in place"
    [ "$(uninstall_value DisplayVersion)" = "REG_SZ $version" ] ||
        fail "after the upgrade the entry says '$(uninstall_value DisplayVersion)', not $version"

    # A copy that cannot close (stopped, as a hung one would be) holds its exe:
    # the upgrade, and the uninstall run in place (_?= makes the uninstaller work
    # itself, not through a copy that returns at once, so that its exit code is
    # the uninstall's), fail with exit code 2 and change nothing.
    make_older
    start_lamp
    kill -STOP "$lamp"
    rm -f "$netsh_commands"
    status=0
    timeout 120 "$WINE" "$setup" /S </dev/null >"$work/hung-upgrade.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the silent upgrade past a udplamp that would not close ended with exit code $status, not 2"
    older_left "the upgrade failed"
    # The uninstaller takes the rest of its command line after "_?=" as the
    # folder, unquoted: Wine would quote an argument with a blank in it, a batch
    # file does not.
    printf 'start /wait "" "%s\\udplamp\\uninstall.exe" /S _?=%s\\udplamp\r\nexit /b %%ERRORLEVEL%%\r\n' \
        "$program_files" "$program_files" >"$work/uninstall-in-place.cmd"
    status=0
    timeout 120 "$WINE" cmd /c "$("$WINE" winepath -w "$work/uninstall-in-place.cmd" 2>/dev/null)" </dev/null \
        >"$work/hung-uninstall.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the silent uninstall past a udplamp that would not close ended with exit code $status, not 2"
    older_left "the uninstall failed"
    [ ! -f "$netsh_commands" ] || fail "the failed runs asked netsh for: $(cat "$netsh_commands")"
    # Let go, it takes the close it was asked for.
    kill -CONT "$lamp"
    wait_for_exit 10 "after it was let go"
    lamp=""
    wineserver -w || true
    upgrades="an upgrade over a running udplamp closed and replaced it; past a hung one, the upgrade and the uninstall failed with exit code 2 and changed nothing; "
fi

# The uninstall while udplamp runs. The uninstaller copies itself to the
# temporary folder and returns at once; the copy does the work. wineserver -w
# waits for every process of the prefix, udplamp's too.
start_lamp
"$WINE" "$dir/uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 || fail "the silent uninstall failed"
timeout $((60 * wait_factor)) wineserver -w || true
wait_for_exit 10 "while the uninstall ran"
[ "$status" -eq 0 ] || fail "exit code $status of the udplamp the uninstall closed"
lamp=""
[ ! -e "$dir" ] || fail "the uninstall left $(find "$dir" -mindepth 1 -printf '%P ')in $program_files\\udplamp"
[ -z "$(shortcut)" ] || fail "the uninstall left the shortcut $(shortcut)"
if "$WINE" reg query "$key" </dev/null >/dev/null 2>&1; then
    fail "the uninstall left the key $key"
fi
asked_netsh "$(rule_removal "$program_files\\udplamp")" "the uninstall"

# A folder of the user's own, holding files under the names of udplamp's and
# one more: the install goes into a folder udplamp of its own inside it, and
# the uninstall takes that away; the user's files stay as they were.
tools=$WINEPREFIX/drive_c/Tools
mkdir "$tools"
printf 'My own licence.\r\n' >"$tools/LICENSE"
printf 'My own notes for Windows.\r\n\000\377' >"$tools/README-Windows.txt"
printf 'Notes.\r\n' >"$tools/notes.txt"
(cd "$tools" && sha256sum LICENSE README-Windows.txt notes.txt) >"$work/tools.sha256"
user_files_kept() { # after-what
    (cd "$tools" && sha256sum -c --quiet "$work/tools.sha256") >"$work/tools-check.log" 2>&1 ||
        fail "$1 changed the user's own files in C:\\Tools: $(cat "$work/tools-check.log")"
    held=$(find "$tools" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
    [ "$held" = "LICENSE README-Windows.txt notes.txt ${2:-}" ] || fail "after $1, C:\\Tools holds $held"
}
"$WINE" "$setup" /S '/D=C:\Tools' </dev/null >"$work/tools-setup.log" 2>&1 || fail "the silent install into C:\\Tools failed"
wineserver -w || true
user_files_kept "the install into C:\\Tools" "udplamp "
for file in $files; do
    [ -f "$tools/udplamp/$file" ] || fail "the install into C:\\Tools left no $file in C:\\Tools\\udplamp"
done
[ "$(uninstall_value InstallLocation)" = 'REG_SZ C:\Tools\udplamp' ] ||
    fail "after the install into C:\\Tools the entry names '$(uninstall_value InstallLocation)'"
asked_netsh "$(rule 'C:\Tools\udplamp')" "the install into C:\\Tools"
"$WINE" 'C:\Tools\udplamp\uninstall.exe' /S </dev/null >"$work/tools-uninstall.log" 2>&1 || fail "the silent uninstall from C:\\Tools\\udplamp failed"
timeout $((60 * wait_factor)) wineserver -w || true
[ ! -e "$tools/udplamp" ] || fail "the uninstall left $(find "$tools/udplamp" -printf '%P ')in C:\\Tools\\udplamp"
user_files_kept "the uninstall from C:\\Tools\\udplamp"
asked_netsh "$(rule_removal 'C:\Tools\udplamp')" "the uninstall from C:\\Tools\\udplamp"

if [ "${INSTALLER_UPGRADES:-yes}" != no ]; then
    # A short (8.3) form of a long folder. The install records the long form,
    # so an upgrade told the short form again, or finding it in the entry (as
    # an earlier install wrote it), closes the udplamp that runs from there,
    # started by its short path.
    mkdir "$WINEPREFIX/drive_c/udplamp long folder"
    short=$("$WINE" cmd /c "dir /x C:\\" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n 's/.* \([^ ]*~[^ ]*\) *udplamp long folder$/\1/p')
    [ -n "$short" ] || fail "Wine gave no short name for C:\\udplamp long folder: $("$WINE" cmd /c "dir /x C:\\" </dev/null 2>&1)"
    long_dir='C:\udplamp long folder\lamp2\udplamp'
    short_dir="C:\\$short\\lamp2\\udplamp"
    dir=$("$WINE" winepath -u "$long_dir" 2>/dev/null)
    "$WINE" "$setup" /S "/D=C:\\$short\\lamp2" </dev/null >"$work/short-setup.log" 2>&1 ||
        fail "the silent install into C:\\$short\\lamp2 failed"
    wineserver -w || true
    [ -f "$dir/udplamp.exe" ] || fail "the install into C:\\$short\\lamp2 left no udplamp.exe in $long_dir"
    long_recorded() { # after-what
        [ "$(uninstall_value InstallLocation)" = "REG_SZ $long_dir" ] ||
            fail "after $1 the entry names '$(uninstall_value InstallLocation)', not $long_dir"
    }
    long_recorded "the install into C:\\$short\\lamp2"
    asked_netsh "$(rule "$long_dir")" "the install into C:\\$short\\lamp2"
    upgrade_by_short_path() { # how setup.exe is run, what
        make_older
        start_lamp "$short_dir\\udplamp.exe"
        # shellcheck disable=SC2086 # the options, one word each
        "$WINE" "$setup" $1 </dev/null >"$work/short-upgrade.log" 2>&1 || fail "$2 failed: $(cat "$work/short-upgrade.log")"
        wait_for_exit 10 "while $2 ran"
        [ "$status" -eq 0 ] || fail "exit code $status of the udplamp that $2 closed"
        lamp=""
        wineserver -w || true
        [ "$(sha256sum <"$dir/udplamp.exe")" = "$installed" ] || fail "$2 left the older udplamp.exe in place"
        long_recorded "$2"
    }
    upgrade_by_short_path "/S /D=C:\\$short\\lamp2" "the upgrade told C:\\$short\\lamp2"
    "$WINE" reg add "$key" /v InstallLocation /d "$short_dir" /f </dev/null >/dev/null 2>&1 || fail "could not set InstallLocation"
    upgrade_by_short_path /S "the upgrade over an entry naming $short_dir"
    rm -f "$netsh_commands"
    "$WINE" "$short_dir\\uninstall.exe" /S </dev/null >"$work/short-uninstall.log" 2>&1 || fail "the silent uninstall from $short_dir failed"
    timeout $((60 * wait_factor)) wineserver -w || true
    [ ! -e "$dir" ] || fail "the uninstall from $short_dir left $(find "$dir" -printf '%P ')in $long_dir"
    asked_netsh "$(rule_removal "$long_dir")" "the uninstall from $short_dir"
    short_path="; installed by a short (8.3) path, it recorded the long one, and the upgrades by it closed the running udplamp and replaced it"
fi

echo "PASS: the installer put udplamp $version into Program Files with its shortcut, uninstall entry and firewall rule${signer:+ and a signed uninstaller}; it ran and closed with exit code 0; ${upgrades:-}the silent uninstall closed the running udplamp and removed it all, the rule too; into C:\\Tools it made a folder of its own and left the user's files there as they were${short_path:-}"
