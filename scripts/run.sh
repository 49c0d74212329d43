#!/usr/bin/env bash
# Installs what is needed, builds and starts the clinic program.
# Without a display it runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
root=${KORVAN_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/KorvanMedvessa}
# The counter folder is made by the installer, never by the program.
mkdir -p "$root/C/korvan"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1366x768x24" build/bin/KorvanMedvessa
fi
exec build/bin/KorvanMedvessa
