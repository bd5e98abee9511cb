#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the sources, then builds
# and runs every test three times: in a normal build, in one with the address
# and undefined-behaviour sanitizers, and in one made with clang; last it
# builds the fuzz targets. Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
echo "== formatting"
scripts/check-format.sh
jobs="${PINBOX_JOBS:-$(nproc)}" # build and test jobs
for preset in release asan clang; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$jobs"
    ctest --preset "$preset" --parallel "$jobs"
done
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$jobs"
