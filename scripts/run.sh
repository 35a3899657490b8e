#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and opens the window.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/app/udplamp
