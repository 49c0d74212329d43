#!/usr/bin/env bash
# Installs what is needed, checks the layout of the C++ files, builds everything, runs every
# test and fuzzes the workbook reader for a minute. Arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/check-format.sh
BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh "$@"
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
# A short run of the workbook reader's fuzz targets: any crash fails.
scripts/fuzz.sh
