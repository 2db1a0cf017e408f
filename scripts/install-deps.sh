#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and running Corvanta need.
# Idempotent and quick when everything is already present.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache python3 clang-format clang-tidy git
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
    qcoro-qt6-dev qtkeychain-qt6-dev qt6-multimedia-dev qt6-connectivity-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libzxing-dev libsimdjson-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev libsqlite3-dev
    fonts-open-sans fonts-noto-core fonts-dejavu-core fonts-material-design-icons-iconfont
    xvfb xauth
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
