#!/usr/bin/env bash
# Fails when a C++ source file differs from what clang-format (the tree's .clang-format) makes
# of it, naming the places.
set -euo pipefail
cd "$(dirname "$0")/.."
find clinic updater tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
