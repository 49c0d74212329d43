#!/usr/bin/env bash
# Installs the Debian 12 packages the clinic needs to build, run and test.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev libcups2-dev libgl-dev
    libsqlcipher-dev libcurl4-openssl-dev libminizip-dev zlib1g-dev
    fonts-noto-cjk unicode-data
    libbenchmark-dev
    xvfb xauth
)
if [ "${1:-}" = "--test" ]; then
    # Tests open written worksheets in LibreOffice and read printouts back from PDF.
    packages+=(libreoffice-calc-nogui poppler-utils python3)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
