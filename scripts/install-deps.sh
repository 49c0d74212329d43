#!/usr/bin/env bash
# Installs the Debian 12 packages the clinic needs to build, run and test.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev libcups2-dev libgl-dev
    qt6-translations-l10n
    libsqlcipher-dev libcurl4-openssl-dev ca-certificates libminizip-dev zlib1g-dev libpcre2-dev
    fonts-noto-cjk unicode-data
    libbenchmark-dev unzip curl
    xvfb xauth
)
if [ "${1:-}" = "--test" ]; then
    # Tests open written worksheets in LibreOffice, make workbooks with openpyxl and read
    # printouts back from PDF; the workbook reader is fuzzed with clang's libFuzzer; the
    # tree's layout is checked with clang-format.
    packages+=(libreoffice-calc-nogui poppler-utils python3 python3-openpyxl locales)
    packages+=(clang libclang-rt-14-dev clang-format)
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# LibreOffice decodes the GBK texts of an exported worksheet under a zh_CN locale only.
generate_test_locale() {
    [ "${1:-}" = "--test" ] || return 0
    locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8' && return 0
    "${sudo_cmd[@]}" localedef -i zh_CN -c -f UTF-8 zh_CN.UTF-8
}
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    generate_test_locale "$@"
    exit 0
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
generate_test_locale "$@"
