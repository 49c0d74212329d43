#!/usr/bin/env bash
# Installs what is needed, builds everything, runs every test and fuzzes the workbook reader
# for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
# A short run of the workbook reader's fuzz targets: any crash fails.
scripts/fuzz.sh
