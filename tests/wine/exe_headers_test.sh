#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows versions udplamp.exe's headers name, read back with the cross
# build's objdump: Vista (6.0) as the oldest operating system and subsystem
# it runs on, which the linker would otherwise give as NT 4 (32-bit) or
# Server 2003 (64-bit), and the Windows GUI subsystem.
# Usage: exe_headers_test.sh objdump udplamp.exe
set -eu

objdump=$1
program=$2
headers=$(LC_ALL=C "$objdump" -p "$program") || { echo "FAIL: $objdump cannot read $program"; exit 1; }
failures=0
expect() { # field value
    got=$(printf '%s\n' "$headers" | awk -v field="$1" '$1 == field { print $2 }')
    echo "$1 $got"
    [ "$got" = "$2" ] || { echo "FAIL: $1 is '$got', not '$2'"; failures=$((failures + 1)); }
}
expect MajorOSystemVersion 6
expect MinorOSystemVersion 0
expect MajorSubsystemVersion 6
expect MinorSubsystemVersion 0
expect Subsystem 00000002
[ $failures -eq 0 ] || exit 1
echo "PASS: $program names Windows 6.0 (Vista) as the system it needs, GUI subsystem"
