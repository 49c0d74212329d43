#!/usr/bin/env bash
# Builds the workbook reader's fuzz targets with clang's libFuzzer and the address and
# undefined sanitizers into build-fuzz/ (or $FUZZ_BUILD_DIR), then runs each for
# $FUZZ_SECONDS (30) from the seed corpus. Fails on any crash, sanitizer report, leak or hang;
# the input that failed is kept in the build folder's fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVAN_FUZZ=ON -DKORVAN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target fuzz_xlsx_parts fuzz_xls
work=$(mktemp -d /tmp/korvan-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 fuzz/seed_corpus.py "$work/seeds/xlsx_parts" "$work/seeds/xls"
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
for target in xlsx_parts xls; do
    mkdir -p "$work/corpus/$target"
    echo "fuzz_$target: ${seconds} s"
    # A small stack, for the main thread and (through glibc's default) the reader's threads:
    # recursion per XML level shows as a crash within the inputs' size.
    (ulimit -s 512 && exec "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "$work/corpus/$target" "$work/seeds/$target") 2>"$work/$target.log" || {
        tail -n 80 "$work/$target.log"
        echo "fuzz_$target failed; the input is in $artifacts" >&2
        exit 1
    }
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
done
