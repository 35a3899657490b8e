#!/bin/sh
# Installs what building, running and testing udplamp need on Debian 12,
# skipping the package lists' download when everything is already there.
set -eu

packages="build-essential cmake pkg-config qt6-base-dev libjpeg62-turbo-dev nlohmann-json3-dev
fonts-liberation fontconfig iproute2 util-linux netcat-openbsd socat
xvfb xauth openbox wmctrl xdotool xclip x11-utils imagemagick"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086 # one word per package
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi
