#!/usr/bin/env bash
# Installs what building, running and testing Brimwell needs and is not there yet:
# Debian packages (apt-get as root, through sudo otherwise) and the pinned npm icon packages.
# Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config git sqlite3 zsh
    qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools libplist-dev libgl-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtquick-shapes
    qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qttest
    fonts-noto-cjk fonts-inter fonts-noto-color-emoji xvfb xauth
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# Node.js and npm fetch the icon packages; a Node.js install that brings its own npm is fine.
if ! command -v npm > /dev/null 2>&1; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Icon packages (symbols and brand marks), pinned in package-lock.json.
stamp=node_modules/.brimwell-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    echo "setup: installing icon packages"
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json "$stamp"
fi
