#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test with a home folder of its own, empty to start and removed when
# it ends, so that what the programs it starts keep in a user's home (the
# window manager's cache, the menus and file associations Wine's first start
# writes, fontconfig's cache) never lands in the caller's. The XDG folders
# that would name the caller's own are taken away, and the runtime folder is
# one of the test's own too.
# Usage: own_home.sh command [argument...]
set -eu

home=$(mktemp -d "${TMPDIR:-/tmp}/udplamp-home.XXXXXX")
# shellcheck disable=SC2317 # run by the traps below
cleanup() { rm -rf "$home"; }
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -m 0700 "$home/runtime"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
status=0
HOME=$home XDG_RUNTIME_DIR=$home/runtime "$@" || status=$?
exit $status
